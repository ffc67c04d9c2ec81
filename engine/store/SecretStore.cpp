/*
 * Stores, finds and erases secrets by name along two routes, which KeptByDesktop chooses between
 * on each call. The kept route tries the desktop and falls back to a map in memory; the file route
 * reads and writes one file per entry, after CheckFolder has passed the folder. The routes meet
 * where a kept entry still has a file: GetKept takes it over and PutKept and EraseKept remove it.
 * The first desktop failure sets a flag that turns later calls away from the desktop for the life
 * of the store.
 */
#include "engine/store/SecretStore.h"

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/store/Sodium.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Store {

namespace fs = std::filesystem;

namespace {

// EntryPath doubles the length, so a name fills at most 200 characters, within the 255 bytes Linux
// file systems commonly allow.
constexpr std::size_t kMaxName = 100;
constexpr std::size_t kMaxSecret = 64 * 1024;

std::optional<SecretStore>& InstanceSlot() {
    static std::optional<SecretStore> instance;
    return instance;
}

// No permission bit for group or others may be set: 0600 and 0700 pass, while 0640 leaves 040 and
// fails.
bool IsPrivate(const struct stat& st) { return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0; }

Result<void> CheckName(std::string_view name) {
    if (name.empty() || name.size() > kMaxName) return Fail("Secret names are 1 to 100 bytes long");
    return Ok();
}

}  // namespace

SecretStore::SecretStore(fs::path folder, std::unique_ptr<DesktopSecrets> desktop)
    : folder_(fs::absolute(std::move(folder)).lexically_normal()), desktop_(std::move(desktop)) {}

fs::path SecretStore::DefaultFolder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        // The user database is asked only when HOME is unset or empty; if it has no folder either,
        // the root is the base.
        const passwd* entry = (home && *home) ? nullptr : ::getpwuid(::getuid());
        base = fs::path(home && *home ? home : (entry && entry->pw_dir ? entry->pw_dir : "/")) / ".local" / "state";
    }
    return base / "quendle" / "secrets";
}

SecretStore& SecretStore::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        fs::path folder = DefaultFolder();
        std::string scope = folder.string();
        slot.emplace(std::move(folder), DesktopSecrets::SecretService(std::move(scope)));
    }
    return *slot;
}

void SecretStore::SetInstanceFolder(fs::path folder, std::unique_ptr<DesktopSecrets> desktop) {
    // Replaces any earlier store, and with it the secrets it held in memory and its record of a
    // failed desktop.
    InstanceSlot().emplace(std::move(folder), std::move(desktop));
}

// Adding a name here also migrates its file: the next Get that finds it neither in memory nor on
// the desktop takes the file over.
bool SecretStore::KeptByDesktop(std::string_view name) { return name == "CurrentPassword" || name == "token-key"; }

void SecretStore::ResetInstance() { InstanceSlot().reset(); }

// Two hex digits per byte leave no slash or dot, so "verifier/ann" stays one file directly in the
// folder; its "v" (0x76) becomes "76". The unsigned char keeps bytes above 127 from giving a
// negative index.
fs::path SecretStore::EntryPath(std::string_view name) const {
    static const char hex[] = "0123456789abcdef";
    std::string file;
    for (unsigned char c : name) {
        file += hex[c >> 4];
        file += hex[c & 15];
    }
    return folder_ / file;
}

SecretStore::FolderState SecretStore::CheckFolder() const {
    struct stat st {};
    // lstat does not follow a link, so a symbolic link in the folder's place fails the directory
    // test below.
    if (::lstat(folder_.c_str(), &st) != 0) {
        if (errno == ENOENT) return FolderState::Missing;
        Log::Error("Secret folder " + folder_.string() + " cannot be checked: " + std::strerror(errno));
        return FolderState::Refused;
    }
    if (!S_ISDIR(st.st_mode) || !IsPrivate(st)) {
        Log::Error("Secret folder " + folder_.string() + " is not a private folder of this user; refused");
        return FolderState::Refused;
    }
    return FolderState::Private;
}

Result<void> SecretStore::Put(std::string_view name, std::string_view secret) {
    if (!Sodium::Ready()) return Fail("Stored secrets are unavailable");
    if (auto ok = CheckName(name); !ok) return ok;
    if (secret.size() > kMaxSecret) return Fail("Secret too large");
    return KeptByDesktop(name) ? PutKept(name, secret) : PutFile(name, secret);
}

std::optional<Secret> SecretStore::Get(std::string_view name) {
    if (!Sodium::Ready() || !CheckName(name)) return std::nullopt;
    return KeptByDesktop(name) ? GetKept(name) : GetFile(name);
}

Result<void> SecretStore::Erase(std::string_view name) {
    if (!Sodium::Ready()) return Fail("Stored secrets are unavailable");
    if (auto ok = CheckName(name); !ok) return ok;
    return KeptByDesktop(name) ? EraseKept(name) : EraseFile(name);
}

void SecretStore::DesktopFailed(const std::string& why) {
    if (desktopDown_) return;
    desktopDown_ = true;
    Log::Warning("No desktop secret store (" + why +
                 "): the remembered password and the file key are kept in memory for this run only");
}

Result<void> SecretStore::PutKept(std::string_view name, std::string_view secret) {
    // Whatever an older program left in a file goes first, kept or not.
    if (auto removed = EraseFile(name); !removed)
        Log::Warning("Secret entry " + EntryPath(name).string() + " could not be removed: " + removed.Error());
    if (DesktopAnswers()) {
        auto stored = desktop_->Store(name, secret);
        if (stored) {
            // GetKept looks in memory first, so a copy left there would hide the value just
            // stored.
            inMemory_.erase(std::string(name));
            return Ok();
        }
        DesktopFailed(stored.Error());
    }
    // Keeping the secret in memory counts as success; a caller who needs to know whether it
    // outlives the run must ask DesktopAnswers.
    inMemory_.insert_or_assign(std::string(name), Secret(secret));
    return Ok();
}

std::optional<Secret> SecretStore::GetKept(std::string_view name) {
    if (auto it = inMemory_.find(name); it != inMemory_.end()) return it->second;
    if (DesktopAnswers()) {
        auto found = desktop_->Lookup(name);
        // An answer of "no such entry" leaves the desktop in use, while an error marks it as down;
        // both go on to look for a file.
        if (found && found->has_value()) return std::move(*found);
        if (!found) DesktopFailed(found.Error());
    }
    return TakeOverFile(name);
}

std::optional<Secret> SecretStore::TakeOverFile(std::string_view name) {
    // Has to be read before PutKept, which deletes the file before it stores anything.
    auto old = GetFile(name);
    if (!old) return std::nullopt;
    (void)PutKept(name, old->View());  // removes the file
    Log::Info("Secret entry \"" + std::string(name) + "\" moved out of its file");
    return old;
}

Result<void> SecretStore::EraseKept(std::string_view name) {
    // Memory and file are cleared before the desktop is asked, so its failure does not leave those
    // copies behind. Its error is returned ahead of any from the file.
    inMemory_.erase(std::string(name));
    auto removed = EraseFile(name);
    if (DesktopAnswers()) {
        auto cleared = desktop_->Clear(name);
        if (!cleared) {
            DesktopFailed(cleared.Error());
            return Fail("The desktop's entry " + std::string(name) + " could not be removed: " + cleared.Error());
        }
    }
    return removed;
}

Result<void> SecretStore::PutFile(std::string_view name, std::string_view secret) {
    if (secret.size() > kMaxSecret) return Fail("Secret too large");
    FolderState state = CheckFolder();
    if (state == FolderState::Refused) return Fail("Secret folder " + folder_.string() + " is not private");
    if (state == FolderState::Missing) {
        if (auto made = Files::CreateFolders(folder_); !made) return made;
        if (CheckFolder() != FolderState::Private) return Fail("Secret folder " + folder_.string() + " is not private");
    }
    auto written = Files::WriteAtomic(EntryPath(name), secret);
    if (!written) return Fail("Cannot store the secret " + EntryPath(name).string());
    return Ok();
}

std::optional<Secret> SecretStore::GetFile(std::string_view name) const {
    if (CheckFolder() != FolderState::Private) return std::nullopt;
    fs::path path = EntryPath(name);
    // O_NOFOLLOW refuses a symbolic link as the entry, O_NONBLOCK keeps a FIFO from blocking the
    // open, and O_CLOEXEC keeps the descriptor out of programs started by exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) Log::Warning("Secret entry " + path.string() + " refused: " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file examined is the one read even if the
    // path is replaced meanwhile.
    bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IsPrivate(st) &&
                  static_cast<std::size_t>(st.st_size) <= kMaxSecret;
    if (!usable) {
        ::close(fd);
        Log::Warning("Secret entry " + path.string() + " refused: not a private file of this user");
        return std::nullopt;
    }
    std::string buffer(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    bool failed = false;
    // A read may return fewer bytes than asked, or be interrupted and is then retried. Should the
    // file have shrunk since fstat, read gives 0 and the bytes so far become the secret.
    while (got < buffer.size()) {
        ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::optional<Secret> secret;
    if (failed)
        Log::Warning("Secret entry " + path.string() + " could not be read");
    else
        secret.emplace(std::string_view(buffer).substr(0, got));
    // Runs after a failed read too, as freed memory would otherwise still hold the plain text. It
    // must follow the emplace, which takes its bytes from this buffer.
    sodium_memzero(buffer.data(), buffer.size());
    return secret;
}

Result<void> SecretStore::EraseFile(std::string_view name) {
    FolderState state = CheckFolder();
    // Without a folder there can be no entry, so PutKept and EraseKept succeed here on a machine
    // that never stored a file.
    if (state == FolderState::Missing) return Ok();
    if (state == FolderState::Refused) return Fail("Secret folder " + folder_.string() + " is not private");
    auto removed = Files::Delete(EntryPath(name));
    if (!removed) return Fail(removed.Error());
    return Ok();
}

int SecretStore::SweepTemporaries() const {
    if (CheckFolder() != FolderState::Private) return 0;
    return Files::SweepTemporaries(folder_, 1);
}

}  // namespace Engine::Store
