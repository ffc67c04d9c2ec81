// Sealed files: XChaCha20-Poly1305 with a fresh 24-byte nonce per save and associated data
// given by the caller (binding the bytes to where they belong, e.g. a file name and a user).
// Layout: "QTK1" || nonce || ciphertext and tag.
#pragma once
#include "engine/json/Result.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyStore.h"
#include "engine/store/RecordFile.h"
#include "engine/store/Secret.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Store {

// The sealed bytes of plain under key (32 bytes).
Result<std::string> Seal(std::string_view plain, const Secret& key, std::string_view associatedData);
// The plain bytes back; none for another key, other associated data, or damaged bytes.
std::optional<Secret> Unseal(std::string_view sealed, const Secret& key, std::string_view associatedData);

struct SealedRead {
    ReadStatus status = ReadStatus::Missing;  // Corrupt: does not open; Failed: no key or unreadable
    std::optional<Secret> plain;
    bool Ok() const { return status == ReadStatus::Ok; }
};

// Seals plain with the key store's key (made on first use) and writes it atomically.
Result<void> EncryptFile(const DataFolder& folder, const std::filesystem::path& path, std::string_view plain,
                         std::string_view associatedData, KeyStore& keys);
// Reads and opens a sealed file. Anything but Ok or Missing gives a warning naming only the path.
SealedRead DecryptFile(const DataFolder& folder, const std::filesystem::path& path, std::string_view associatedData,
                       const KeyStore& keys);

}  // namespace Engine::Store
