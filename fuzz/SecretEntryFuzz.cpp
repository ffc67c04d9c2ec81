// The secret store's entries, which another program, an older version of this one or a person
// with the user's rights may have written: an entry file of any content (a password verifier,
// a name link), a file key of any length, and an older program's file of the remembered
// password, which the store moves out of its folder. An entry reads back as the bytes it holds
// or not at all; a verifier of any content checks a password without crashing; a file key of
// the wrong length is never used.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "engine/store/DataFolder.h"
#include "engine/store/Encryption.h"
#include "engine/store/KeyStore.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/store/SecretStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
namespace Store = Engine::Store;
using QuendleFuzz::Require;

fs::path Folder() { return QuendleFuzz::Scratch() / "secrets"; }

// A fresh store of this run, its folder private and empty.
Store::SecretStore& Fresh() {
    static std::optional<Store::SecretStore> store;
    std::error_code error;
    fs::remove_all(Folder(), error);
    fs::create_directories(Folder(), error);
    ::chmod(Folder().c_str(), 0700);
    store.emplace(Folder());
    return *store;
}

void Plant(Store::SecretStore& store, std::string_view name, std::string_view bytes) {
    QuendleFuzz::WriteBytes(store.EntryPath(name), bytes);
    ::chmod(store.EntryPath(name).c_str(), 0600);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    Store::PasswordVerifier::SetCost(Store::PasswordCost::Minimum());
    return 0;
}

// Byte 0 picks the entry the rest is written to.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [which, bytes] = QuendleFuzz::Choose(data, size, 4);
    auto& store = Fresh();
    switch (which) {
        case 0: {
            // A password verifier: checked and tested for rehashing like the one of a sign-in.
            Plant(store, "verifier/amy", bytes);
            auto verifier = store.Get("verifier/amy");
            Require(!verifier || verifier->View() == bytes, "an entry reads back as the bytes it holds");
            if (verifier) {
                (void)Store::PasswordVerifier::Check(verifier->View(), "amy-pass-1");
                (void)Store::PasswordVerifier::NeedsRehash(verifier->View());
            }
            break;
        }
        case 1: {
            // A name link, and the same bytes stored and read again through the store.
            Plant(store, "account/amy", bytes);
            auto link = store.Get("account/amy");
            Require(!link || link->View() == bytes, "an entry reads back as the bytes it holds");
            if (store.Put("account/ben", bytes)) {
                auto again = store.Get("account/ben");
                Require(again && again->View() == bytes, "a stored entry reads back whole");
            }
            break;
        }
        case 2: {
            // An older program's file key: taken out of the folder, and used only when it is a key.
            Plant(store, "token-key", bytes);
            Store::KeyStore keys(store);
            auto key = keys.Key();
            Require(!fs::exists(store.EntryPath("token-key")), "a file key is moved out of its file");
            Require(!key || key->Size() == 32, "only a 32-byte key is used");
            Store::DataFolder data(QuendleFuzz::Scratch() / "data");
            (void)data.CreateFolder("");
            if (Store::EncryptFile(data, "Token.dat", "tok", "ad", keys)) {
                auto read = Store::DecryptFile(data, "Token.dat", "ad", keys);
                Require(read.Ok() && read.plain->View() == "tok", "a sealed file opens with the key that sealed it");
            }
            break;
        }
        case 3: {
            // An older program's remembered password: moved out of the folder into memory.
            Plant(store, "CurrentPassword", bytes);
            auto password = store.Get("CurrentPassword");
            Require(!fs::exists(store.EntryPath("CurrentPassword")), "no password is left in a file");
            Require(!password || password->View() == bytes, "the remembered password is the one stored");
            break;
        }
    }
    return 0;
}
