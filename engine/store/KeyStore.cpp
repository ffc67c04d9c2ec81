/*
 * Looks up one named secret as the encryption key and, on request, makes and stores a random one.
 * The length check sits in Key, so KeyOrCreate treats an entry of the wrong length as absent and
 * stores a new key under the same name.
 */
#include "engine/store/KeyStore.h"

#include "engine/core/Log.h"
#include "engine/store/Sodium.h"

#include <sodium.h>

namespace Engine::Store {

KeyStore::KeyStore(SecretStore& secrets, std::string entryName)
    : secrets_(secrets), entryName_(std::move(entryName)) {}

std::optional<Secret> KeyStore::Key() const {
    auto key = secrets_.Get(entryName_);
    if (key && key->Size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) {
        Log::Warning("Key entry \"" + entryName_ + "\" has the wrong length; ignored");
        return std::nullopt;
    }
    return key;
}

std::optional<Secret> KeyStore::KeyOrCreate() {
    if (auto key = Key()) return key;
    if (!Sodium::Ready()) return std::nullopt;
    unsigned char bytes[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    crypto_aead_xchacha20poly1305_ietf_keygen(bytes);
    Secret key(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
    // Wiped before storing, so that neither return below leaves the raw key on the stack.
    sodium_memzero(bytes, sizeof bytes);
    // A key that was not stored is not handed out: whatever it encrypted could not be opened in a
    // later run.
    if (auto stored = secrets_.Put(entryName_, key.View()); !stored) {
        Log::Error("A new key could not be stored: " + stored.Error());
        return std::nullopt;
    }
    return key;
}

}  // namespace Engine::Store
