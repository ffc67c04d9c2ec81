// The program's data folder (set with --data DIR, default the XDG data folder) and the file
// operations confined to it: every path given is taken relative to the root, normalised, and
// refused (failure value and an error line) when it would lead outside the root.
#pragma once
#include "engine/json/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Store {

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    // $XDG_DATA_HOME/{program}, or ~/.local/share/{program} when that is unset or not absolute;
    // each program keeps its own folder there.
    static std::filesystem::path DefaultRoot(std::string_view program = "quendle");
    // The program's data folder; SetCurrent is called once from the command line, and
    // ResetCurrent returns to the default (tests).
    static const DataFolder& Current();
    static void SetCurrent(std::filesystem::path root);
    static void ResetCurrent();

    const std::filesystem::path& Root() const { return root_; }

    // The full path of `path` under the root. Relative paths are taken from the root; an
    // absolute one must already lie under it. "..", absolute paths elsewhere and links that
    // lead out are refused.
    Result<std::filesystem::path> Resolve(const std::filesystem::path& path) const;

    bool Exists(const std::filesystem::path& path) const;
    bool IsFile(const std::filesystem::path& path) const;
    bool IsFolder(const std::filesystem::path& path) const;
    Result<std::string> Read(const std::filesystem::path& path) const;
    // Atomic replace; the folder must exist (CreateFolder first).
    Result<void> WriteAtomic(const std::filesystem::path& path, std::string_view bytes) const;
    // The folder with its parents, root included, each made 0700.
    Result<void> CreateFolder(const std::filesystem::path& path) const;
    Result<bool> Delete(const std::filesystem::path& path) const;
    Result<std::filesystem::path> MoveAside(const std::filesystem::path& path) const;
    // Keeps `bytes` in a new "<path>.corrupt-<n>" beside the file, which stays as it is.
    Result<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view bytes) const;
    // Removes what writes cut short by a crash or a kill left behind (their temporary files) in
    // the data folder, a user's folder and a user's stage folders. Run at start-up; returns how many.
    int SweepTemporaries() const;

private:
    Result<std::filesystem::path> ResolveFile(const std::filesystem::path& path) const;

    std::filesystem::path root_;
};

}  // namespace Engine::Store
