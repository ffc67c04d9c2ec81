// Small named secrets ("CurrentPassword", "verifier/<user>", "token-key") kept outside the data
// folder: a private folder (0700) holding one file per entry, named by the hex of its name,
// 0600, written atomically and read only when it is a regular file of ours that nobody else
// can read. Contents never reach the log.
#pragma once
#include "engine/json/Result.h"
#include "engine/store/Secret.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine::Store {

class SecretStore {
public:
    explicit SecretStore(std::filesystem::path folder);

    // $XDG_STATE_HOME/quendle/secrets, or ~/.local/state/quendle/secrets.
    static std::filesystem::path DefaultFolder();
    // The program's store (at DefaultFolder until SetInstanceFolder); ResetInstance for tests.
    static SecretStore& Instance();
    static void SetInstanceFolder(std::filesystem::path folder);
    static void ResetInstance();

    const std::filesystem::path& Folder() const { return folder_; }

    Result<void> Put(std::string_view name, std::string_view secret);
    // None when there is no entry, or when the entry or its folder is not private (a warning).
    std::optional<Secret> Get(std::string_view name) const;
    // Removes the entry; no entry is fine.
    Result<void> Erase(std::string_view name);

    std::filesystem::path EntryPath(std::string_view name) const;
    // Removes the temporary files of writes cut short by a crash or a kill; returns how many.
    int SweepTemporaries() const;

private:
    enum class FolderState { Missing, Private, Refused };
    FolderState CheckFolder() const;

    std::filesystem::path folder_;
};

}  // namespace Engine::Store
