// Files for the hub's and the games' tests and benchmarks: the checkout they read sample content
// and golden files from, a private temporary folder, and whole-file reads and writes.
// A target that includes this defines QUENDLE_SOURCE_DIR_FALLBACK as the source folder.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace QuendleTest {

namespace fs = std::filesystem;

// QUENDLE_SOURCE_DIR when set (the test runner sets it), else the checkout the tests were built from.
inline fs::path SourceRoot() {
    const char* source = std::getenv("QUENDLE_SOURCE_DIR");
    return fs::path(source && *source ? source : QUENDLE_SOURCE_DIR_FALLBACK);
}

// The repository's content folder, the root of every asset key.
inline std::string ContentRoot() { return (SourceRoot() / "content").string(); }

// A new folder under the system's temporary folder, named after the prefix, removed with all
// it holds when the object goes.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "quendle") {
        std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A file's bytes; empty when it cannot be read.
inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces a file's bytes.
inline void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace QuendleTest
