/*
 * Wraps a body in a 16-byte header and unwraps it again, for bytes in memory and for files in the
 * data folder. Writes run from WriteRecordBody through EncodeRecordFile to the folder's atomic
 * write. Reads run from ReadRecordBody through DecodeRecordFile, and a file is set aside only when
 * its bytes were read but failed a check. Nothing is kept between calls.
 */
#include "engine/store/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/store/Files.h"

#include <zlib.h>

#include <cstdint>

namespace Engine::Store {

namespace {

constexpr std::string_view kMagic = "QDAT";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMaxBody = 64u << 20;

// The standard CRC-32 (IEEE 802.3), as zlib computes it.
std::uint32_t Crc32(std::string_view bytes) {
    // The call with Z_NULL gives zlib's starting value; crc32_z takes a size_t length, unlike
    // crc32 with its narrower uInt.
    uLong crc = crc32_z(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    return static_cast<std::uint32_t>(crc);
}

void PutUint32(std::string& out, std::uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetUint32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    // Without the unsigned char cast, a byte of 0xFF could be negative and widen to 0xFFFFFFFF,
    // spoiling the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::uint32_t Checksum(std::string_view bytes) { return Crc32(bytes); }

std::string EncodeRecordFile(std::string_view body) {
    std::string out;
    out.reserve(kHeaderSize + body.size());
    out += kMagic;
    PutUint32(out, kVersion);
    PutUint32(out, static_cast<std::uint32_t>(body.size()));
    PutUint32(out, Crc32(body));
    out += body;
    return out;
}

Result<std::string> DecodeRecordFile(std::string_view bytes) {
    // Must come first: the fixed reads at 4, 8 and 12 below rely on 16 bytes being there.
    if (bytes.size() < kHeaderSize) return Fail("truncated header");
    if (bytes.substr(0, 4) != kMagic) return Fail("not a record file");
    std::uint32_t version = GetUint32(bytes, 4);
    if (version != kVersion) return Fail("unknown format version " + std::to_string(version));
    std::size_t length = GetUint32(bytes, 8);
    // Cannot wrap below zero after the size check. A 20-byte file has 4 body bytes, so a stored
    // length of 5 reads as truncated and 3 as extra bytes.
    std::size_t present = bytes.size() - kHeaderSize;
    if (present < length) return Fail("truncated body");
    if (present > length) return Fail("bytes after the body");
    std::string_view body = bytes.substr(kHeaderSize);
    if (Crc32(body) != GetUint32(bytes, 12)) return Fail("checksum mismatch");
    return std::string(body);
}

Result<void> WriteRecordBody(const DataFolder& folder, const std::filesystem::path& path, std::string_view body) {
    if (body.size() > kMaxBody) return Fail("Record for " + path.string() + " is too large");
    return folder.WriteAtomic(path, EncodeRecordFile(body));
}

void SetAsideDamaged(const DataFolder& folder, const std::filesystem::path& path, std::string_view why,
                     std::filesystem::path& movedAside) {
    auto full = folder.Resolve(path);
    std::string shown = full ? full->string() : path.string();
    // movedAside is set only when the move succeeds; ReadRecordBody passes an empty path, so one
    // still empty afterwards means the file could not be moved.
    auto aside = folder.MoveAside(path);
    if (aside) {
        movedAside = *aside;
        Log::Warning("Record file " + shown + " is damaged (" + std::string(why) + "); moved aside to " +
                     aside->string());
    } else {
        Log::Warning("Record file " + shown + " is damaged (" + std::string(why) +
                     ") and could not be moved aside: " + aside.Error());
    }
}

RecordRead<std::string> ReadRecordBody(const DataFolder& folder, const std::filesystem::path& path) {
    RecordRead<std::string> result;
    auto full = folder.Resolve(path);
    if (!full) {
        result.status = ReadStatus::Failed;
        result.error = full.Error();
        return result;
    }
    if (!Files::Exists(*full)) return result;  // Missing
    auto bytes = folder.Read(path);
    if (!bytes) {
        result.status = ReadStatus::Failed;
        result.error = bytes.Error();
        return result;
    }
    auto body = DecodeRecordFile(*bytes);
    if (!body) {
        result.status = ReadStatus::Corrupt;
        result.error = body.Error();
        SetAsideDamaged(folder, path, result.error, result.movedAside);
        return result;
    }
    result.status = ReadStatus::Ok;
    result.record = std::move(body).Value();
    return result;
}

}  // namespace Engine::Store
