// Small named secrets ("CurrentPassword", "verifier/<user>", "token-key") kept outside the data
// folder. Contents never reach the log.
//
// The secrets that open something by themselves, the remembered password ("CurrentPassword")
// and the file key ("token-key"), are never written to a file: they go to the desktop's
// Secret Service (DesktopSecrets). Where none answers they are kept in this process's memory
// only, for the rest of the run: the password is then not remembered across runs, and a
// token sealed in an earlier run no longer opens (the next online sign-in brings a new one).
// A file of one of them left by an older program is moved into the keeper and removed.
//
// Every other entry (password verifiers, which keep no password, and name links) is a file
// in a private folder (0700), named by the hex of its name, 0600, written atomically and read
// only when it is a regular file of ours that nobody else can read.
#pragma once
#include "engine/json/Result.h"
#include "engine/store/DesktopSecrets.h"
#include "engine/store/Secret.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Store {

class SecretStore {
public:
    // With no desktop keeper, the desktop's entries live in memory only.
    explicit SecretStore(std::filesystem::path folder, std::unique_ptr<DesktopSecrets> desktop = nullptr);

    // $XDG_STATE_HOME/quendle/secrets, or ~/.local/state/quendle/secrets.
    static std::filesystem::path DefaultFolder();
    // The program's store: at DefaultFolder with the desktop's Secret Service, until
    // SetInstanceFolder gives one of its own (tests, fuzzing: no desktop unless one is given,
    // so that no test ever writes into the user's keyring). ResetInstance for tests.
    static SecretStore& Instance();
    static void SetInstanceFolder(std::filesystem::path folder, std::unique_ptr<DesktopSecrets> desktop = nullptr);
    static void ResetInstance();

    // Whether an entry is one the desktop keeps ("CurrentPassword", "token-key").
    static bool KeptByDesktop(std::string_view name);
    // Whether the desktop's keeper answered so far (false once it failed: for the rest of
    // the run its entries live in memory).
    bool DesktopAnswers() const { return desktop_ && !desktopDown_; }

    const std::filesystem::path& Folder() const { return folder_; }

    Result<void> Put(std::string_view name, std::string_view secret);
    // None when there is no entry, or when the entry or its folder is not private (a warning).
    std::optional<Secret> Get(std::string_view name);
    // Removes the entry; no entry is fine.
    Result<void> Erase(std::string_view name);

    std::filesystem::path EntryPath(std::string_view name) const;
    // Removes the temporary files of writes cut short by a crash or a kill; returns how many.
    int SweepTemporaries() const;

private:
    enum class FolderState { Missing, Private, Refused };
    FolderState CheckFolder() const;
    Result<void> PutFile(std::string_view name, std::string_view secret);
    std::optional<Secret> GetFile(std::string_view name) const;
    Result<void> EraseFile(std::string_view name);

    Result<void> PutKept(std::string_view name, std::string_view secret);
    std::optional<Secret> GetKept(std::string_view name);
    Result<void> EraseKept(std::string_view name);
    // Moves an older program's file of a desktop entry into the keeper; the secret, if any.
    std::optional<Secret> TakeOverFile(std::string_view name);
    void DesktopFailed(const std::string& why);

    std::filesystem::path folder_;
    std::unique_ptr<DesktopSecrets> desktop_;
    bool desktopDown_ = false;
    std::map<std::string, Secret, std::less<>> inMemory_;
};

}  // namespace Engine::Store
