// Whole-file reads and writes of a user's own JSON files in the data folder ("{data}/{user}/
// {file}": the sticker books, the level-score model of each stage). The user's folder always
// comes from UserFile; a write replaces the file atomically, its folder made first.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Quendle::Container {

// The file's full path under the data folder, or none when the user name is refused.
std::optional<std::string> UserFilePath(std::string_view username, std::string_view fileName);

// Replaces the file with `text`; false (with an error line naming the file) when it could
// not be written.
bool WriteUserFile(std::string_view username, std::string_view fileName, std::string_view text);

struct UserFileRead {
    enum class Status { Ok, Missing, Failed } status = Status::Missing;
    std::string text;
    std::string path;  // the full path, for messages ("" when the name was refused)
};
// The file's text; Missing when there is none, Failed when the name is refused or it cannot
// be read. Logs nothing: the caller knows what the file is for.
UserFileRead ReadUserFile(std::string_view username, std::string_view fileName);

}  // namespace Quendle::Container
