/*
 * Does file operations with Linux system calls, either at once on the calling thread or through
 * Writer, one background thread with a queue. The OnDisk functions do the real work. While the
 * Writer runs, the public functions queue writes and deletes, and answer questions from the newest
 * queued work on a path before they look at the disk. A write fills a temporary file, flushes it
 * and renames it over its target. Failures of queued work wait in the Writer until a later call
 * logs them. MoveAside, CopyAside and SweepTemporaries first wait for the queue to empty.
 */
#include "engine/store/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <vector>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Engine::Store::Files {

namespace fs = std::filesystem;

namespace {

// The caller passes errno as a value, so later calls that change errno do not alter the message.
std::string Why(const char* what, const fs::path& path, int error) {
    return std::string("Cannot ") + what + " " + path.string() + ": " + std::strerror(error);
}

// Owns one descriptor and closes it on every way out of a function. A negative value stands for a
// failed open and is not closed. Copying is forbidden because two owners would close the same
// number twice.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership: the destructor then sees -1 and does nothing. WriteNew needs this to
    // call close itself and look at its result.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// On false, errno still holds the reason, which the caller reads straight away.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered: if 4 of 10 are taken, the loop goes round again
        // with the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// TemporaryName builds names from these two values and IsTemporaryName recognises them by the same
// two, so a change to the form must be made in both functions.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 12;

std::string TemporaryName(const std::string& name) {
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Only uniqueness matters here; O_EXCL catches a clash.
        auto pid = static_cast<unsigned>(::getpid());
        std::memcpy(random, &pid, sizeof pid);
    }
    static const char hex[] = "0123456789abcdef";
    std::string suffix;
    // Each byte gives two lower-case digits, high half first: 0x3f becomes "3f". Six bytes thus
    // give the 12 digits that kTemporaryDigits expects.
    for (unsigned char b : random) {
        suffix += hex[b >> 4];
        suffix += hex[b & 15];
    }
    return name + std::string(kTemporaryMark) + suffix;
}

// Writes a new file (0600) with the bytes, flushed; it must not exist yet. Failures name `shown`.
Result<void> WriteNew(const fs::path& path, const fs::path& shown, std::string_view bytes) {
    // O_EXCL makes the open fail if anything already has this name, so another write's temporary
    // file is never overwritten.
    FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) return Fail(Why("write", shown, errno));
    // From here on the file exists, so each failure removes it again. The error comes in by value
    // because unlink may change errno.
    auto abandon = [&](int error) {
        ::unlink(path.c_str());
        return Fail(Why("write", shown, error));
    };
    // The mode given to open is cut down by the process's umask; this sets exactly 0600.
    if (::fchmod(file.Get(), 0600) != 0) return abandon(errno);
    if (!WriteAll(file.Get(), bytes)) return abandon(errno);
    // The bytes must be on disk before the caller renames the file; otherwise a power loss could
    // leave the final name on an empty or partial file.
    if (::fsync(file.Get()) != 0) return abandon(errno);
    // Some file systems report a failed write only at close, so the result counts as part of the
    // write.
    if (::close(file.Release()) != 0) return abandon(errno);
    return Ok();
}

// Makes a rename inside the folder durable; path serves only for the message. EINVAL is let pass,
// as it means that this file system cannot flush a folder.
Result<void> FlushFolder(const fs::path& folder, const fs::path& path) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return Fail(Why("flush the folder of", path, errno));
    if (::fsync(dir.Get()) != 0 && errno != EINVAL) return Fail(Why("flush the folder of", path, errno));
    return Ok();
}



// lstat looks at the link itself, so a link whose target is gone still counts as existing, while
// OnDiskIsFile follows it and says no.
bool OnDiskExists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool OnDiskIsFile(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Result<std::string> OnDiskRead(const fs::path& path, std::size_t maxBytes) {
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return Fail(Why("read", path, errno));
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return Fail(Why("read", path, errno));
    if (!S_ISREG(st.st_mode)) return Fail("Cannot read " + path.string() + ": not a regular file");
    // Refuses by the reported size before reading anything. A file of exactly maxBytes is
    // accepted.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) return Fail("Cannot read " + path.string() + ": too large");
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Why("read", path, errno));
        }
        if (n == 0) break;
        // Checked again because the file can grow while it is read. With a limit of 100 and 90
        // bytes held, a further 20 are refused.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return Fail("Cannot read " + path.string() + ": too large");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

Result<void> OnDiskWrite(const fs::path& path, std::string_view bytes) {
    std::string name = path.filename().string();
    // A path ending in a slash has an empty file name, and "." and ".." are folders, so none of
    // them can be a rename's target.
    if (name.empty() || name == "." || name == "..") return Fail("Cannot write " + path.string() + ": not a file name");
    fs::path folder = path.parent_path();
    // A bare name such as "a.json" has no parent part; "." gives FlushFolder something it can
    // open.
    if (folder.empty()) folder = ".";
    // Beside the target, because rename cannot move a file from one file system to another.
    fs::path temporary = folder / TemporaryName(name);

    // WriteNew has already removed its temporary file when it fails, so there is nothing to tidy
    // up here.
    if (auto written = WriteNew(temporary, path, bytes); !written) return written;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        int error = errno;
        ::unlink(temporary.c_str());
        return Fail(Why("write", path, error));
    }
    // The rename is only durable once the folder itself is flushed.
    return FlushFolder(folder, path);
}

Result<bool> OnDiskDelete(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) return true;
    // A file that is already gone is an answer, not a failure; Writer::Loop relies on this for
    // deletes of files that never existed.
    if (errno == ENOENT) return false;
    return Fail(Why("delete", path, errno));
}

// A depth of 1 covers just the folder itself, 2 its direct subfolders as well. A folder that
// cannot be listed ends its own part quietly, and a file that cannot be removed is not counted.
int SweepFolder(const fs::path& folder, int depth) {
    if (depth <= 0) return 0;
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    int removed = 0;
    for (; !error && it != end; it.increment(error)) {
        const fs::path& entry = it->path();
        struct stat st {};
        // lstat keeps the sweep inside the tree: a link to a folder is neither a folder nor a
        // regular file here, so it is passed over.
        if (::lstat(entry.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            removed += SweepFolder(entry, depth - 1);
        } else if (S_ISREG(st.st_mode) && IsTemporaryName(entry.filename().string())) {
            removed += ::unlink(entry.c_str()) == 0 ? 1 : 0;
        }
    }
    return removed;
}

// The background writer: one thread carries out the queued writes and deletes in the order
// they were made. The frame loop's thread queues work and looks at the queue; the writer's
// thread only takes the oldest work, carries it out and then takes it off the queue, so what a
// read finds queued is always still to be done or being done.
struct Work {
    enum class Kind { Write, Delete };
    Kind kind;
    fs::path path;
    std::string bytes;
    // The number Writer::Queue gave this work, counting from 1.
    std::uint64_t ticket;
};

// mutex_ guards the queue, the failures, both counters and stopping_, which the two threads share.
// running_ is atomic and is read without the lock.
class Writer {
public:
    enum class Newest { None, Written, Deleted };

    static Writer& Instance() {
        static Writer writer;
        return writer;
    }
    // Runs when the program ends, so work still queued is written before the process goes.
    ~Writer() { Stop(false); }

    void Start() {
        if (running_) return;
        {
            std::lock_guard lock(mutex_);
            // Stop leaves this true; without the reset a restarted thread would end as soon as it
            // found the queue empty.
            stopping_ = false;
        }
        thread_ = std::thread([this] { Loop(); });
        running_ = true;
    }

    // Writes what is queued, then ends the thread. At the end of the program failures can no
    // longer go to the log, so they go to standard error.
    void Stop(bool log = true) {
        if (!running_) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // Loop returns only once the queue is empty, so this wait lasts until the last queued work
        // is done.
        thread_.join();
        running_ = false;
        if (log) {
            ReportFailures();
        } else {
            // The thread has been joined, so failures_ can be read without the lock.
            for (auto& failure : failures_) std::fprintf(stderr, "%s\n", failure.c_str());
            failures_.clear();
        }
    }

    bool Running() const { return running_; }

    std::uint64_t Queue(Work::Kind kind, const fs::path& path, std::string bytes) {
        std::uint64_t ticket;
        {
            std::lock_guard lock(mutex_);
            // Numbering and adding happen under one lock, so tickets rise from front to back of
            // the queue. IsWritten depends on that order.
            ticket = ++queued_;
            queue_.push_back({kind, path, std::move(bytes), ticket});
        }
        wake_.notify_one();
        return ticket;
    }

    // The newest queued work on the path: none, a write (its bytes copied out when asked) or
    // a delete.
    Newest Find(const fs::path& path, std::string* bytes) {
        // Searches from the back, so a write followed by a delete of the same path answers
        // Deleted. Paths are compared by their parts, not by the file they reach: "a/./b" does not
        // find work queued for "a/b".
        std::lock_guard lock(mutex_);
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->path != path) continue;
            if (it->kind == Work::Kind::Delete) return Newest::Deleted;
            if (bytes) *bytes = it->bytes;
            return Newest::Written;
        }
        return Newest::None;
    }

    // An empty queue means finished work, since Loop removes an entry only after carrying it out.
    // The lock is released before ReportFailures, which takes the same mutex.
    void Flush() {
        {
            std::unique_lock lock(mutex_);
            drained_.wait(lock, [this] { return queue_.empty(); });
        }
        ReportFailures();
    }

    std::uint64_t LastQueued() {
        std::lock_guard lock(mutex_);
        return queued_;
    }
    // Work that failed or was skipped also moves done_ on, so true means dealt with, not
    // necessarily succeeded. Ticket 0, which LastQueued gives before anything is queued, is true
    // at once.
    bool IsWritten(std::uint64_t ticket) {
        std::lock_guard lock(mutex_);
        return done_ >= ticket;
    }

    // Failures of queued work, logged from the frame loop's thread.
    void ReportFailures() {
        std::vector<std::string> failures;
        {
            std::lock_guard lock(mutex_);
            if (failures_.empty()) return;
            // Taken out under the lock and logged after it, so that the writer's thread does not
            // wait on the log.
            failures.swap(failures_);
        }
        for (auto& failure : failures) Log::Error(failure);
    }

private:
    Writer() = default;

    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Testing the queue rather than stopping_ makes a stopping writer finish what is left
            // before it ends.
            if (queue_.empty()) return;  // stopping, and everything is written
            // A deque keeps its elements in place as others are added at the back.
            const Work& work = queue_.front();
            bool replaced = false;
            // With a write of A, a write of B and a delete of A queued, the first is skipped,
            // because the delete decides what becomes of A.
            for (auto it = std::next(queue_.begin()); it != queue_.end() && !replaced; ++it) replaced = it->path == work.path;
            // The disk work runs unlocked, so other calls can queue and search meanwhile. The
            // entry stays at the front, where Find still sees it.
            lock.unlock();
            std::string failure;
            if (!replaced) {
                if (work.kind == Work::Kind::Write) {
                    if (auto written = OnDiskWrite(work.path, work.bytes); !written) failure = written.Error();
                } else if (auto removed = OnDiskDelete(work.path); !removed) {
                    failure = removed.Error();
                }
            }
            lock.lock();
            // Recorded before the entry is removed, so a Flush that wakes to an empty queue also
            // finds the failure.
            if (!failure.empty()) failures_.push_back(std::move(failure));
            // Must come before pop_front, which destroys the entry that work refers to.
            done_ = work.ticket;
            queue_.pop_front();
            drained_.notify_all();
        }
    }

    std::mutex mutex_;
    // wake_ tells the writer's thread of new work or of stopping; drained_ tells Flush that an
    // entry has gone.
    std::condition_variable wake_, drained_;
    std::deque<Work> queue_;
    std::vector<std::string> failures_;
    // The last ticket handed out and the last one dealt with; they are equal when the queue is
    // empty.
    std::uint64_t queued_ = 0, done_ = 0;
    bool stopping_ = false;
    std::atomic<bool> running_ = false;  // set by the thread that starts and stops the writer
    std::thread thread_;
};

}  // namespace

bool Exists(const fs::path& path) {
    Writer& writer = Writer::Instance();
    if (writer.Running()) {
        writer.ReportFailures();
        if (auto newest = writer.Find(path, nullptr); newest != Writer::Newest::None) return newest == Writer::Newest::Written;
    }
    // If the work finished just before Find looked, the disk already shows its result, so no state
    // is missed in between.
    return OnDiskExists(path);
}

bool IsFile(const fs::path& path) {
    Writer& writer = Writer::Instance();
    if (writer.Running())
        if (auto newest = writer.Find(path, nullptr); newest != Writer::Newest::None) return newest == Writer::Newest::Written;
    return OnDiskIsFile(path);
}

Result<std::string> Read(const fs::path& path, std::size_t maxBytes) {
    Writer& writer = Writer::Instance();
    if (writer.Running()) {
        writer.ReportFailures();
        std::string bytes;
        switch (writer.Find(path, &bytes)) {
        case Writer::Newest::Written:
            // The same limit as on disk, so a read does not depend on whether the write has
            // happened yet.
            if (bytes.size() > maxBytes) return Fail("Cannot read " + path.string() + ": too large");
            return bytes;
        case Writer::Newest::Deleted:
            // The old file may still be on disk; ENOENT gives the message a read after the delete
            // would give.
            return Fail(Why("read", path, ENOENT));
        case Writer::Newest::None:
            break;
        }
    }
    return OnDiskRead(path, maxBytes);
}

Result<void> WriteAtomic(const fs::path& path, std::string_view bytes) {
    Writer& writer = Writer::Instance();
    if (!writer.Running()) return OnDiskWrite(path, bytes);
    writer.ReportFailures();
    // What can be known now is checked now; the rest is reported when the writer meets it.
    std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return Fail("Cannot write " + path.string() + ": not a file name");
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // A missing folder is told to the caller here, who can still act on it; from the writer's
    // thread it would only reach the log.
    if (!IsFolder(folder)) return Fail(Why("write", path, ENOENT));
    // The bytes are copied because the caller's view may end before the writer gets to them.
    writer.Queue(Work::Kind::Write, path, std::string(bytes));
    return Ok();
}

Result<bool> Delete(const fs::path& path) {
    Writer& writer = Writer::Instance();
    if (!writer.Running()) return OnDiskDelete(path);
    writer.ReportFailures();
    bool existed = false;
    switch (writer.Find(path, nullptr)) {
    case Writer::Newest::Written: existed = true; break;
    case Writer::Newest::Deleted: existed = false; break;
    case Writer::Newest::None: existed = OnDiskExists(path); break;
    }
    // Queued even when nothing was found; the writer then meets ENOENT, which is no failure.
    writer.Queue(Work::Kind::Delete, path, {});
    return existed;
}

void StartBackgroundWriter() { Writer::Instance().Start(); }
void StopBackgroundWriter() { Writer::Instance().Stop(); }
bool BackgroundWriterRunning() { return Writer::Instance().Running(); }
void Flush() { Writer::Instance().Flush(); }
std::uint64_t LastQueued() { return Writer::Instance().LastQueued(); }
bool IsWritten(std::uint64_t ticket) { return Writer::Instance().IsWritten(ticket); }

bool IsFolder(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<void> CreateFolders(const fs::path& path) {
    // Saves ask for folders that are nearly always there already. Looking costs no lock, while
    // mkdir of an existing folder takes its parent's lock for writing and so waits for the
    // background writer creating and renaming files in that parent.
    const fs::path normal = path.lexically_normal();
    if (IsFolder(normal)) return Ok();
    fs::path built;
    for (const auto& part : normal) {
        // A trailing slash gives an empty last part.
        if (part.empty()) continue;
        built /= part;
        if (IsFolder(built)) continue;
        if (::mkdir(built.c_str(), 0700) == 0) continue;
        // EEXIST can mean that someone else made the folder since the look above, which is fine,
        // or that a file has the name, which the next check tells apart.
        if (errno != EEXIST) return Fail(Why("create the folder", built, errno));
        if (!IsFolder(built)) return Fail("Cannot create the folder " + built.string() + ": a file is in the way");
    }
    return Ok();
}

Result<fs::path> MoveAside(const fs::path& path) {
    // A write still queued for this path would otherwise put a new file there after the move, or
    // the file to be moved might not exist yet.
    Flush();
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        // Never replaces an earlier copy that was set aside.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        // This number is taken; with ".corrupt-1" present the next try is ".corrupt-2".
        if (errno == EEXIST) continue;
        // A plain rename would replace an existing copy, so the name is looked up first.
        if (errno == EINVAL && !Exists(aside)) {
            // A file system without no-replace renames.
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        return Fail(Why("move aside", path, errno));
    }
    return Fail("Cannot move aside " + path.string() + ": too many copies set aside already");
}

Result<fs::path> CopyAside(const fs::path& path, std::string_view bytes) {
    Flush();
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    fs::path temporary = folder / TemporaryName(path.filename().string());
    // The whole copy is written and flushed before it gets a number, so a numbered file does not
    // appear half written.
    if (auto written = WriteNew(temporary, path, bytes); !written) return Fail(written.Error());
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        aside += ".corrupt-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            if (auto flushed = FlushFolder(folder, aside); !flushed) return Fail(flushed.Error());
            return aside;
        }
        // The temporary file is still in place, so the next number is tried without writing the
        // bytes again.
        if (errno == EEXIST) continue;
        if (errno == EINVAL && !Exists(aside) && ::rename(temporary.c_str(), aside.c_str()) == 0) {
            if (auto flushed = FlushFolder(folder, aside); !flushed) return Fail(flushed.Error());
            return aside;
        }
        int error = errno;
        ::unlink(temporary.c_str());
        return Fail(Why("keep a copy of", path, error));
    }
    ::unlink(temporary.c_str());
    return Fail("Cannot keep a copy of " + path.string() + ": too many copies set aside already");
}

bool IsTemporaryName(std::string_view fileName) {
    // The last mark counts, as the file's own name may contain one too. "a.json.tmp-00ff12ab34cd"
    // passes; a name that starts with its only mark does not, nor do upper-case digits, which
    // TemporaryName never writes.
    std::size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view digits = fileName.substr(mark + kTemporaryMark.size());
    if (digits.size() != kTemporaryDigits) return false;
    for (char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

int SweepTemporaries(const fs::path& folder, int depth) {
    // The writer's own temporary files are not left-overs: what is queued is written first.
    Flush();
    return SweepFolder(folder, depth);
}

}  // namespace Engine::Store::Files
