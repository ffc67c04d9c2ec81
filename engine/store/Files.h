// File operations on absolute paths that report failures as values, never by throwing.
// Every write goes through WriteAtomic, so a file is always either its old or its new content.
//
// Writes and deletes can be handed to a background writer (StartBackgroundWriter), so that the
// frame that saves does not wait on the disk: they are then queued and carried out in the order
// made, one thread writing them exactly as WriteAtomic does, while every read, Exists and IsFile
// here sees the newest queued state at once (a read after a save sees the save). A queued write
// that a later write or delete of the same file replaces before it starts is skipped. What is
// queued when the program ends is written first; a kill can lose only writes not yet made, and
// never tears a file. A failure of a queued write is logged as an error by the next call here
// (or at Flush). Without the background writer, every call works on the disk at once.
#pragma once
#include "engine/json/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Store::Files {

bool Exists(const std::filesystem::path& path);    // anything at the path
bool IsFile(const std::filesystem::path& path);    // a regular file (links followed)
bool IsFolder(const std::filesystem::path& path);  // a folder (links followed)

// The whole file, as bytes (also used for text). Files larger than maxBytes are refused.
Result<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes = 64u << 20);

// Writes a temporary file beside the target (0600), flushes it, renames it over the target and
// flushes the folder. The folder must exist: a write never creates folders.
Result<void> WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder and its missing parents, each 0700. An existing folder is fine.
Result<void> CreateFolders(const std::filesystem::path& path);

// Removes a file: true when one was removed, false when there was none.
Result<bool> Delete(const std::filesystem::path& path);

// Renames a file to "<name>.corrupt-<n>" beside it (the first free n from 1), so that it is
// kept for inspection; returns the new path.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);

// Writes `bytes` durably to "<name>.corrupt-<n>" beside `path` (the first free n from 1),
// leaving `path` itself alone; returns the new path. For keeping a damaged file's bytes while
// the file is replaced by what could be saved from it.
Result<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view bytes);

// The background writer: start and stop (stopping writes what is queued first; so does the
// end of the program). Flush waits until everything queued is on disk. Each queued write or
// delete gets a ticket, increasing: LastQueued() is the newest, IsWritten(t) tells whether
// that one and all before it are carried out (for work that must wait until its file is on
// disk, such as sending what was just written down to be kept).
void StartBackgroundWriter();
void StopBackgroundWriter();
bool BackgroundWriterRunning();
void Flush();
std::uint64_t LastQueued();
bool IsWritten(std::uint64_t ticket);

// True for the name of a temporary file that WriteAtomic makes ("<name>.tmp-" and 12 hex digits).
bool IsTemporaryName(std::string_view fileName);
// Removes the temporary files that writes interrupted by a crash or a kill left behind, in the
// folder and its subfolders down to `depth` levels (links are not followed). Returns how many.
int SweepTemporaries(const std::filesystem::path& folder, int depth);

}  // namespace Engine::Store::Files
