// Record files (".dat"): one bound record per file, as JSON text behind a small header that
// is checked on every read. A file failing its checks is moved aside, never thrown away.
//
// Layout (numbers little-endian): "QDAT", format version (uint32, 1), body length (uint32),
// CRC-32 of the body (uint32), then the body.
#pragma once
#include "engine/json/Json.h"
#include "engine/store/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Store {

enum class ReadStatus {
    Ok,       // the record was read
    Missing,  // no file
    Corrupt,  // the file failed its checks (it has been moved aside)
    Failed,   // the file could not be read (refused path, permissions, I/O); left where it is
};

template <typename T>
struct RecordRead {
    ReadStatus status = ReadStatus::Missing;
    T record{};                         // the record when status is Ok
    std::string error;                  // why, when Corrupt or Failed
    std::filesystem::path movedAside;   // where a corrupt file now is
    bool Ok() const { return status == ReadStatus::Ok; }
};

// The CRC-32 (IEEE 802.3) of some bytes, as the header carries it; for records that check
// their parts one by one as well.
std::uint32_t Checksum(std::string_view bytes);

// The file bytes for a body, and the body back from them (a failure names the check).
std::string EncodeRecordFile(std::string_view body);
Result<std::string> DecodeRecordFile(std::string_view bytes);

// The same for files in the data folder, by relative path; writes are atomic.
Result<void> WriteRecordBody(const DataFolder& folder, const std::filesystem::path& path, std::string_view body);
RecordRead<std::string> ReadRecordBody(const DataFolder& folder, const std::filesystem::path& path);

// Moves a damaged file aside and writes a warning naming the path (never the content).
void SetAsideDamaged(const DataFolder& folder, const std::filesystem::path& path, std::string_view why,
                     std::filesystem::path& movedAside);

template <typename T>
Result<void> WriteRecord(const DataFolder& folder, const std::filesystem::path& path, const T& record) {
    return WriteRecordBody(folder, path, Json::ToJson(record));
}

template <typename T>
RecordRead<T> ReadRecord(const DataFolder& folder, const std::filesystem::path& path) {
    RecordRead<T> result;
    auto body = ReadRecordBody(folder, path);
    result.status = body.status;
    result.error = std::move(body.error);
    result.movedAside = std::move(body.movedAside);
    if (!body.Ok()) return result;
    auto record = Json::FromJson<T>(body.record);
    if (!record) {
        result.status = ReadStatus::Corrupt;
        result.error = record.Error();
        SetAsideDamaged(folder, path, result.error, result.movedAside);
        return result;
    }
    result.record = std::move(record).Value();
    return result;
}

}  // namespace Engine::Store
