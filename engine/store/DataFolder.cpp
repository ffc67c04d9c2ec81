#include "engine/store/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/store/Files.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Store {

namespace fs = std::filesystem;

namespace {

// "/data/" stays "/data/" when normalised and would end in an empty component that matches nothing
// in "/data/x", so the separator is cut. "/" has no relative part and is kept whole.
fs::path WithoutTrailingSeparator(fs::path path) {
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

// Compares whole components, so "/data/app2" is not under "/data/app" although the text begins the
// same. A path equal to the root counts as under it. Both paths must already be normalised.
bool IsUnder(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

// Whether `full`, which lies lexically under `root`, holds a link below the root: each part is
// looked at in turn, links not followed, until one is missing (then so is the rest, and none
// of it is a link). Unknown when a part cannot be looked at.
enum class LinksBelow { None, Some, Unknown };
LinksBelow FindLinksBelow(const fs::path& root, const fs::path& full) {
    auto part = full.begin();
    for (auto r = root.begin(); r != root.end(); ++r) ++part;
    fs::path at = root;
    for (; part != full.end(); ++part) {
        at /= *part;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? LinksBelow::None : LinksBelow::Unknown;
        if (S_ISLNK(st.st_mode)) return LinksBelow::Some;
    }
    return LinksBelow::None;
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

std::optional<DataFolder>& CurrentSlot() {
    static std::optional<DataFolder> current;
    return current;
}

}  // namespace

// Made absolute once, so that a later change of working directory does not move the root.
DataFolder::DataFolder(fs::path root) : root_(WithoutTrailingSeparator(fs::absolute(root))) {}

fs::path DataFolder::DefaultRoot(std::string_view program) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base = xdg && *xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : Home() / ".local" / "share";
    return base / program;
}

const DataFolder& DataFolder::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot.emplace(DefaultRoot());
    return *slot;
}

void DataFolder::SetCurrent(fs::path root) { CurrentSlot().emplace(std::move(root)); }

void DataFolder::ResetCurrent() { CurrentSlot().reset(); }

Result<fs::path> DataFolder::Resolve(const fs::path& path) const {
    auto refuse = [&](const char* why) {
        Log::Error("Refused a path outside the data folder (" + std::string(why) + "): " + path.string());
        return Fail("Path " + path.string() + " is outside the data folder " + root_.string());
    };
    if (path.native().find('\0') != std::string::npos) return refuse("a NUL byte");
    fs::path full = WithoutTrailingSeparator(path.is_absolute() ? path : root_ / path);
    if (!IsUnder(full, root_)) return refuse(path.is_absolute() ? "absolute" : "climbs out");
    // Links inside the root may lead out of it; compare where the path really goes.
    std::error_code error;
    fs::path realRoot = fs::weakly_canonical(root_, error);
    if (error) return Fail("Cannot resolve the data folder " + root_.string() + ": " + error.message());
    // Without a link below the root the path goes where it says, which is inside the root. Only
    // a path through a link needs its real place worked out, which costs a look at every part
    // of the root and of the path.
    if (FindLinksBelow(root_, full) == LinksBelow::None) return full;
    fs::path real = fs::weakly_canonical(full, error);
    if (error) return Fail("Cannot resolve " + full.string() + ": " + error.message());
    if (!IsUnder(WithoutTrailingSeparator(real), WithoutTrailingSeparator(realRoot))) return refuse("a link leads out");
    return full;
}

Result<fs::path> DataFolder::ResolveFile(const fs::path& path) const {
    auto full = Resolve(path);
    // Writing to the root as a file would put the temporary file in the root's parent, outside the
    // folder. Paths such as "." and "a/.." end up here.
    if (full && *full == root_) return Fail("Path " + path.string() + " names the data folder itself, not a file");
    return full;
}

bool DataFolder::Exists(const fs::path& path) const {
    auto full = Resolve(path);
    return full && Files::Exists(*full);
}

bool DataFolder::IsFile(const fs::path& path) const {
    auto full = Resolve(path);
    return full && Files::IsFile(*full);
}

bool DataFolder::IsFolder(const fs::path& path) const {
    auto full = Resolve(path);
    return full && Files::IsFolder(*full);
}

Result<std::string> DataFolder::Read(const fs::path& path) const {
    auto full = ResolveFile(path);
    if (!full) return Fail(full.Error());
    return Files::Read(*full);
}

Result<void> DataFolder::WriteAtomic(const fs::path& path, std::string_view bytes) const {
    auto full = ResolveFile(path);
    if (!full) return Fail(full.Error());
    return Files::WriteAtomic(*full, bytes);
}

Result<void> DataFolder::CreateFolder(const fs::path& path) const {
    auto full = Resolve(path);
    if (!full) return Fail(full.Error());
    return Files::CreateFolders(*full);
}

Result<bool> DataFolder::Delete(const fs::path& path) const {
    auto full = ResolveFile(path);
    if (!full) return Fail(full.Error());
    return Files::Delete(*full);
}

Result<fs::path> DataFolder::MoveAside(const fs::path& path) const {
    auto full = ResolveFile(path);
    if (!full) return Fail(full.Error());
    return Files::MoveAside(*full);
}

Result<fs::path> DataFolder::CopyAside(const fs::path& path, std::string_view bytes) const {
    auto full = ResolveFile(path);
    if (!full) return Fail(full.Error());
    return Files::CopyAside(*full, bytes);
}

// Depth 3 covers the root, its subfolders and their subfolders; a file in root/a/b is reached, one
// in root/a/b/c is not.
int DataFolder::SweepTemporaries() const { return Files::SweepTemporaries(root_, 3); }

}  // namespace Engine::Store
