/*
 * Reads and writes whole files in a user's folder. Both directions first have UserFile turn the
 * two names into a relative path and stop if it refuses, before the data folder is touched. The
 * data folder's calls take that relative path; the full path is put together for messages and for
 * callers.
 */
#include "_PROJECT/UserFiles.h"

#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"

namespace Quendle::Container {

std::optional<std::string> UserFilePath(std::string_view username, std::string_view fileName) {
    auto file = UserFile(username, fileName);
    if (!file) return std::nullopt;
    return (Engine::Store::DataFolder::Current().Root() / *file).string();
}

bool WriteUserFile(std::string_view username, std::string_view fileName, std::string_view text) {
    auto file = UserFile(username, fileName);
    if (!file) return false;
    const auto& data = Engine::Store::DataFolder::Current();
    auto folder = data.CreateFolder(file->parent_path());
    // A failed folder step becomes the result itself, so the one check below covers both steps and
    // logs whichever error came first.
    auto written = folder ? data.WriteAtomic(*file, text) : folder;
    if (!written) {
        Engine::Log::Error("Could not write the file " + (data.Root() / *file).string() + ": " + written.Error());
        return false;
    }
    return true;
}

UserFileRead ReadUserFile(std::string_view username, std::string_view fileName) {
    UserFileRead result;
    auto file = UserFile(username, fileName);
    if (!file) {
        result.status = UserFileRead::Status::Failed;
        return result;
    }
    const auto& data = Engine::Store::DataFolder::Current();
    // Set before the checks, so that a Missing or Failed result can still name the file.
    result.path = (data.Root() / *file).string();
    if (!data.IsFile(*file)) {
        // Something that exists but is not a file, such as a directory, is Failed; Missing means
        // that nothing is there.
        result.status = data.Exists(*file) ? UserFileRead::Status::Failed : UserFileRead::Status::Missing;
        return result;
    }
    auto text = data.Read(*file);
    if (!text) {
        result.status = UserFileRead::Status::Failed;
        return result;
    }
    result.status = UserFileRead::Status::Ok;
    result.text = std::move(*text);
    return result;
}

}  // namespace Quendle::Container
