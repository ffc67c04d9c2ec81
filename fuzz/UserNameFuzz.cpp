// User names become folder names only through UserFolder: whatever the name (typed, or sent by
// the back-end), the folder is one plain name inside the data folder, and two different names
// never share a folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "_PROJECT/UserFolder.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckFolder(std::string_view name, const std::optional<std::string>& folder) {
    if (!folder) return;
    QuendleFuzz::Require(!folder->empty() && *folder != "." && *folder != "..", "a folder is a real name");
    QuendleFuzz::Require(folder->find_first_of(std::string_view("/\\\0", 3)) == std::string::npos,
                         "a folder name holds no separator and no NUL");
    QuendleFuzz::Require(folder->size() <= 255, "a folder name fits the file system");
    for (unsigned char c : *folder) QuendleFuzz::Require(c >= 0x20 && c != 0x7F, "a folder name holds no control character");
    QuendleFuzz::Require(!name.empty(), "the empty name is refused");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// The input is two names split at the first NUL; each is checked, and the pair for sharing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string_view a = input.substr(0, split);
    std::string_view b = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    auto folderA = Quendle::Container::UserFolder(a);
    auto folderB = Quendle::Container::UserFolder(b);
    CheckFolder(a, folderA);
    CheckFolder(b, folderB);
    if (folderA && folderB && a != b) QuendleFuzz::Require(*folderA != *folderB, "two names never share a folder");
    if (auto file = Quendle::Container::UserFile(a, b)) {
        QuendleFuzz::Require(folderA && file->parent_path() == *folderA, "a user's file lies in the user's folder");
        QuendleFuzz::Require(file->filename() == std::string(b), "a user's file keeps its plain name");
    }
    return 0;
}
