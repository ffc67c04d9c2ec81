// The one way any module turns a user name into the name of the user's folder in the data
// folder ("{data}/{folder}/..."). Every path built from a user name goes through it.
//
// - Ordinary names are kept as they are: ASCII letters and digits, ".", "@", "-", "_", the
//   space, and any well-formed UTF-8 letter beyond ASCII ("amy", "t@school.test", "José").
// - Other bytes are escaped as "%XX" (upper-case hex): ASCII punctuation such as "%", "'",
//   "+", ":" and bytes that are not well-formed UTF-8. Since "%" itself is always escaped,
//   two different names never share a folder.
// - Refused (none, with an error line): the empty name, "." and "..", any name holding "/" or
//   "\", a control character (U+0000-U+001F, U+007F-U+009F), a name that would clash with the
//   store's own files at the top of the data folder ("Queue.dat", "Preferences.json" and
//   names beginning with one of those and "."), and a folder name longer than 255 bytes.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quendle::Container {

std::optional<std::string> UserFolder(std::string_view username);

// "{folder}/{fileName}" relative to the data folder, for a user's own files (sticker books,
// stage files, per-attempt score files); none when the name is refused or fileName is not a
// plain file name.
std::optional<std::filesystem::path> UserFile(std::string_view username, std::string_view fileName);

}  // namespace Quendle::Container
