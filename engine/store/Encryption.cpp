/*
 * Encrypts and authenticates byte strings and keeps them as files through DataFolder, with a key
 * from a KeyStore. Writing gets or makes the key, seals the bytes and replaces the file; reading
 * only looks the key up, since a new key could not open an existing file. Seal and Unseal find the
 * mark, nonce and ciphertext by the same offsets, so they must change together. The associated
 * data is authenticated but not stored, so a reader must pass exactly what the writer passed.
 */
#include "engine/store/Encryption.h"

#include "engine/core/Log.h"
#include "engine/store/Sodium.h"

#include <sodium.h>

#include <vector>

namespace Engine::Store {

namespace {

constexpr std::string_view kMagic = "QTK1";
constexpr std::size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
// Sealing adds 4 bytes of mark, 24 of nonce and 16 of tag, so 10 plain bytes become 54.
constexpr std::size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

Result<std::string> Seal(std::string_view plain, const Secret& key, std::string_view associatedData) {
    if (!Sodium::Ready()) return Fail("Encryption is unavailable");
    // libsodium receives only a pointer to the key and reads the full key length from it, so a
    // shorter key would be read past its end.
    if (key.Size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) return Fail("Encryption key has the wrong length");
    std::string sealed(kMagic.size() + kNonce + plain.size() + kTag, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    std::copy(kMagic.begin(), kMagic.end(), sealed.begin());
    unsigned char* nonce = out + kMagic.size();
    // A nonce must not repeat under one key; 24 random bytes make a repeat negligible without
    // keeping a counter.
    randombytes_buf(nonce, kNonce);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + kNonce, &written, Bytes(plain), plain.size(),
                                               Bytes(associatedData), associatedData.size(), nullptr, nonce,
                                               key.Data());
    sealed.resize(kMagic.size() + kNonce + static_cast<std::size_t>(written));
    return sealed;
}

std::optional<Secret> Unseal(std::string_view sealed, const Secret& key, std::string_view associatedData) {
    if (!Sodium::Ready() || key.Size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) return std::nullopt;
    // The length check guarantees that the ciphertext holds at least a tag, so the subtraction
    // below cannot wrap around.
    if (sealed.size() < kMagic.size() + kNonce + kTag || sealed.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    const unsigned char* nonce = Bytes(sealed) + kMagic.size();
    std::string_view cipher = sealed.substr(kMagic.size() + kNonce);
    // The extra byte keeps the buffer from being empty when the plain text is: 44 sealed bytes
    // leave 16 of ciphertext, a buffer of 1 and a length of 0.
    std::vector<unsigned char> plain(cipher.size() - kTag + 1);
    unsigned long long length = 0;
    int failed = crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, Bytes(cipher),
                                                            cipher.size(), Bytes(associatedData),
                                                            associatedData.size(), nonce, key.Data());
    std::optional<Secret> result;
    if (failed == 0)
        result.emplace(std::string_view(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(length)));
    // Runs after success and failure alike, so that no plain bytes stay behind in freed memory.
    sodium_memzero(plain.data(), plain.size());
    return result;
}

Result<void> EncryptFile(const DataFolder& folder, const std::filesystem::path& path, std::string_view plain,
                         std::string_view associatedData, KeyStore& keys) {
    auto key = keys.KeyOrCreate();
    if (!key) return Fail("No key to encrypt " + path.string());
    auto sealed = Seal(plain, *key, associatedData);
    if (!sealed) return Fail(sealed.Error());
    return folder.WriteAtomic(path, *sealed);
}

SealedRead DecryptFile(const DataFolder& folder, const std::filesystem::path& path, std::string_view associatedData,
                       const KeyStore& keys) {
    SealedRead result;
    auto full = folder.Resolve(path);
    std::string shown = full ? full->string() : path.string();
    // Only a path that passed Resolve can be Missing; a refused one goes on to be reported as
    // Failed.
    if (full && !folder.Exists(path)) return result;  // Missing
    auto sealed = full ? folder.Read(path) : Result<std::string>(Fail(full.Error()));
    if (!sealed) {
        result.status = ReadStatus::Failed;
        Log::Warning("Encrypted file " + shown + " could not be read");
        return result;
    }
    auto key = keys.Key();
    if (!key) {
        result.status = ReadStatus::Failed;
        Log::Warning("No key to decrypt " + shown);
        return result;
    }
    result.plain = Unseal(*sealed, *key, associatedData);
    sodium_memzero(sealed->data(), sealed->size());
    if (!result.plain) {
        result.status = ReadStatus::Corrupt;
        Log::Warning("Encrypted file " + shown + " could not be decrypted");
        return result;
    }
    result.status = ReadStatus::Ok;
    return result;
}

}  // namespace Engine::Store
