/*
 * Checks how secrets are kept apart from ordinary data: a private folder with one file per named
 * entry, a file key stored there, files in the data folder sealed with that key, and password
 * verifiers. The fixture places the secret folder and the data folder under one temporary folder
 * and captures the log, which is searched for the two sample secrets when a test ends. KeyStore
 * reads and writes through SecretStore, and EncryptFile and DecryptFile get their key from
 * KeyStore, so erasing one entry affects them all. Tests that change the password cost, the shared
 * store or the simulated libsodium failure set them back.
 */
#include "engine/store/Encryption.h"
#include "engine/store/KeyStore.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"
#include "engine/store/Sodium.h"

#include "engine/core/Log.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Engine::Store;
using StoreTest::Mode;
using StoreTest::Names;
using StoreTest::Slurp;
using StoreTest::Spit;
using StoreTest::TempFolder;

// Both samples are unusual enough that finding one in a log or a file means a leak and not a
// chance match.
const std::string kPassword = "pa55-w0rd-XYZZY";
const std::string kToken = "tok-3f9a1c7e5b-SECRET";

// Nothing a test captured may contain a secret.
void ExpectNoSecretIn(const Engine::LogCapture& log) {
    for (const auto& secret : {kPassword, kToken}) EXPECT_FALSE(log.ContainsSubstring(secret)) << log.Dump();
}

class Secrets : public ::testing::Test {
protected:
    // None of the folders above the secrets exist yet, so the first Put has to create them, and
    // with private modes.
    Secrets() : store(temp / "state" / "quendle" / "secrets"), data(temp / "data") {}
    // Runs even when an ASSERT ended the test early, and before the members are destroyed.
    void TearDown() override { ExpectNoSecretIn(log); }

    // Members are built in the order declared. The log comes first so that it also covers the
    // building of the others, and temp must precede store and data, whose paths are made from it.
    Engine::LogCapture log;
    TempFolder temp;
    SecretStore store;
    DataFolder data;
};

TEST_F(Secrets, PutGetEraseByName) {
    // Slashes, parent steps and letters outside ASCII are all valid in a name, because a name is
    // never used as a path.
    const std::string names[] = {"verifier/ann", "account/ann", "verifier/ben", "../../escape", "Zoë"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.Get(name));
        ASSERT_TRUE(store.Put(name, kPassword + name));
        auto got = store.Get(name);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->View(), kPassword + name);
        ASSERT_TRUE(store.Put(name, kToken));  // replaced whole
        EXPECT_EQ(store.Get(name)->View(), kToken);
        EXPECT_EQ(store.EntryPath(name).parent_path(), store.Folder());
        EXPECT_EQ(Mode(store.EntryPath(name)), 0600u);
    }
    // Each byte of the name becomes two hex digits: v is 76 and the slash is 2f. No separator is
    // left that could lead out of the folder.
    EXPECT_EQ(store.EntryPath("verifier/ann").filename(), "76657269666965722f616e6e");
    // Five names give exactly five files, so neither a replacement nor a temporary file has added
    // one.
    EXPECT_EQ(Names(store.Folder()).size(), std::size(names));  // no temporary files
    EXPECT_EQ(Mode(store.Folder()), 0700u);
    EXPECT_EQ(Mode(temp / "state" / "quendle"), 0700u);

    for (const auto& name : names) ASSERT_TRUE(store.Erase(name));
    // Erasing what is not there is a success, since the outcome is the same.
    EXPECT_TRUE(store.Erase("verifier/ann"));  // already gone
    EXPECT_FALSE(store.Get("verifier/ann"));
    EXPECT_TRUE(Names(store.Folder()).empty());
    EXPECT_FALSE(store.Put("", "x"));
    // In hex the 101 characters would make a file name of 202.
    EXPECT_FALSE(store.Put(std::string(101, 'n'), "x"));
}

TEST_F(Secrets, EntriesThatAreNotPrivateAreRefused) {
    // The target of the link gets mode 0600 itself, so the link case can be refused only for being
    // a link.
    fs::path outside = temp / "planted";
    Spit(outside, kToken);
    ::chmod(outside.c_str(), 0600);
    using Tamper = std::function<void(const fs::path& entry)>;
    struct Case {
        const char* name;
        Tamper tamper;
    };
    const Case cases[] = {
        {"readable by the group", [](const fs::path& e) { ::chmod(e.c_str(), 0640); }},
        {"readable by all", [](const fs::path& e) { ::chmod(e.c_str(), 0604); }},
        {"a link to a private file", [&](const fs::path& e) {
             // The entry has to go first, because a link cannot be created under a name in use.
             fs::remove(e);
             fs::create_symlink(outside, e);
         }},
        {"a folder", [](const fs::path& e) {
             fs::remove(e);
             fs::create_directory(e);
             ::chmod(e.c_str(), 0700);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.Put("verifier/ann", kPassword));
        c.tamper(store.EntryPath("verifier/ann"));
        // A capture of its own lets the test count exactly one message for this Get. TearDown
        // searches only the fixture's capture, so this one is searched for secrets here.
        Engine::LogCapture caught;
        EXPECT_FALSE(store.Get("verifier/ann"));
        ASSERT_EQ(caught.Entries().size(), 1u) << caught.Dump();
        EXPECT_NE(caught.Entries()[0].text.find(store.EntryPath("verifier/ann").string()), std::string::npos);
        ExpectNoSecretIn(caught);
        // Works for a file, a link and a folder alike, and clears the place so that the next Put
        // does not meet a folder under that name.
        fs::remove_all(store.EntryPath("verifier/ann"));
    }
    // A fresh Put replaces a planted link instead of writing through it.
    ASSERT_TRUE(store.Put("verifier/ann", kPassword));
    fs::remove(store.EntryPath("verifier/ann"));
    fs::create_symlink(outside, store.EntryPath("verifier/ann"));
    ASSERT_TRUE(store.Put("verifier/ann", kPassword));
    // The planted file still holds the token. Writing through the link would have put the password
    // there.
    EXPECT_EQ(Slurp(outside), kToken);
    EXPECT_FALSE(fs::is_symlink(store.EntryPath("verifier/ann")));
}

TEST_F(Secrets, AFolderThatIsNotPrivateIsRefused) {
    ASSERT_TRUE(store.Put("verifier/ann", kPassword));
    ::chmod(store.Folder().c_str(), 0755);
    // Mode 0755 lets others list and enter the folder. All three operations refuse then, even
    // though the entry itself is still private.
    EXPECT_FALSE(store.Get("verifier/ann"));
    EXPECT_FALSE(store.Put("verifier/ben", kToken));
    EXPECT_FALSE(store.Erase("verifier/ann"));
    EXPECT_TRUE(log.ContainsSubstring(store.Folder().string()));
    ::chmod(store.Folder().c_str(), 0700);
    // With the mode put back the entry reads as before, so the refused Erase did not touch it.
    EXPECT_EQ(store.Get("verifier/ann")->View(), kPassword);

    // A link standing in for the folder is refused too.
    SecretStore linked(temp / "linked");
    // The target is private again and does hold verifier/ann, so a store that followed the link
    // would succeed. Only the link explains the refusal.
    fs::create_directory_symlink(store.Folder(), temp / "linked");
    EXPECT_FALSE(linked.Get("verifier/ann"));
    EXPECT_FALSE(linked.Put("verifier/ann", kPassword));
}

TEST_F(Secrets, DefaultFolderIsTheXdgStateFolderOutsideTheDataFolder) {
    StoreTest::ScopedEnv home("HOME", "/home/ann");
    {
        StoreTest::ScopedEnv xdg("XDG_STATE_HOME", "/srv/state");
        EXPECT_EQ(SecretStore::DefaultFolder(), fs::path("/srv/state/quendle/secrets"));
    }
    StoreTest::ScopedEnv xdg("XDG_STATE_HOME", nullptr);
    // Unset as well, because DefaultRoot, used in the comparison below, depends on it.
    StoreTest::ScopedEnv xdgData("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SecretStore::DefaultFolder(), fs::path("/home/ann/.local/state/quendle/secrets"));
    // From /home/ann/.local/share/quendle the way to the secrets is ../../state/quendle/secrets. A
    // first step of ".." proves that the folder lies outside; if it were inside, the path would
    // begin with a folder name.
    auto relative = SecretStore::DefaultFolder().lexically_relative(DataFolder::DefaultRoot());
    EXPECT_TRUE(relative.empty() || *relative.begin() == "..");

    SecretStore::SetInstanceFolder(store.Folder());
    EXPECT_EQ(SecretStore::Instance().Folder(), store.Folder());
    SecretStore::ResetInstance();
    EXPECT_EQ(SecretStore::Instance().Folder(), fs::path("/home/ann/.local/state/quendle/secrets"));
    // Drops the instance built from the replaced HOME before other tests can meet it.
    SecretStore::ResetInstance();
}

TEST_F(Secrets, TheFileKeyIsMadeOnceAndKept) {
    KeyStore keys(store);
    // Key only looks and KeyOrCreate may write, so asking for the key of an empty store creates
    // nothing.
    EXPECT_FALSE(keys.Key());
    auto made = keys.KeyOrCreate();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Size(), 32u);
    EXPECT_EQ(keys.KeyOrCreate()->View(), made->View());
    // A second KeyStore finds the same key, so it lives in the store and not in the object.
    EXPECT_EQ(KeyStore(store).Key()->View(), made->View());
    EXPECT_EQ(store.Get("token-key")->View(), made->View());

    // Five bytes where 32 are needed: the entry is refused and named in the log, not padded or
    // used as it is.
    ASSERT_TRUE(store.Put("token-key", "short"));
    Engine::LogCapture caught;
    EXPECT_FALSE(keys.Key());
    EXPECT_TRUE(caught.ContainsSubstring("token-key"));
}

TEST_F(Secrets, SealedBytesOpenOnlyWithTheirKeyAndAssociatedData) {
    KeyStore keys(store);
    Secret key = *keys.KeyOrCreate();
    Secret other = *KeyStore(store, "other-key").KeyOrCreate();
    // The length 13 is 9 for the file name, 1 for a null, 2 for the version and 1 for the closing
    // null. Without it the text would end at the first null and the version would be lost.
    const std::string ad = std::string("Token.dat\0v1\0", 13) + "ann";
    auto sealed = Seal(kToken, key, ad);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->substr(0, 4), "QTK1");
    // Four bytes of magic, a nonce of 24, the cipher text, as long as the plain text, and a tag of
    // 16. The 21 characters of the token make 65 bytes.
    EXPECT_EQ(sealed->size(), 4 + 24 + kToken.size() + 16);
    EXPECT_EQ(sealed->find(kToken), std::string::npos);
    // Sealing the same text twice must not reuse a nonce, so bytes 4 to 27 have to differ.
    EXPECT_NE(Seal(kToken, key, ad).Value().substr(4, 24), sealed->substr(4, 24));  // fresh nonce per save
    EXPECT_EQ(Unseal(*sealed, key, ad)->View(), kToken);

    // Changes one bit in a copy and keeps the length, so that only the content can be the reason
    // for a refusal.
    auto flip = [&](std::size_t at) {
        std::string b = *sealed;
        b[at] = static_cast<char>(b[at] ^ 1);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const Secret* key;
        std::string ad;
    };
    // The first three cases keep the bytes whole and change the key or the associated data. The
    // flips then hit each part of the layout: 0 lies in the magic, 5 in the nonce, 30 in the
    // cipher text, which starts at 28, and the last byte in the tag. Cutting at 28 leaves the
    // magic and the nonce with nothing behind them.
    const Case cases[] = {
        {"another key", *sealed, &other, ad},
        {"another user's folder", *sealed, &key, std::string("Token.dat\0v1\0", 13) + "bob"},
        {"no associated data", *sealed, &key, ""},
        {"magic changed", flip(0), &key, ad},
        {"nonce changed", flip(5), &key, ad},
        {"cipher text changed", flip(30), &key, ad},
        {"tag changed", flip(sealed->size() - 1), &key, ad},
        {"truncated", sealed->substr(0, sealed->size() - 1), &key, ad},
        {"only the header", sealed->substr(0, 28), &key, ad},
        {"empty", "", &key, ad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Unseal(c.bytes, *c.key, c.ad));
    }
}

TEST_F(Secrets, EncryptedFilesInTheDataFolder) {
    KeyStore keys(store);
    ASSERT_TRUE(data.CreateFolder("ann"));
    ASSERT_TRUE(data.CreateFolder("bob"));
    const std::string annAd = std::string("Token.dat\0v1\0", 13) + "ann";
    const std::string bobAd = std::string("Token.dat\0v1\0", 13) + "bob";
    EXPECT_EQ(DecryptFile(data, "ann/Token.dat", annAd, keys).status, ReadStatus::Missing);
    // A file that does not exist yet is an ordinary state, so it is reported by status alone and
    // not logged.
    EXPECT_TRUE(log.Entries().empty());

    ASSERT_TRUE(EncryptFile(data, "ann/Token.dat", kToken, annAd, keys));
    fs::path annFile = temp / "data" / "ann" / "Token.dat";
    EXPECT_EQ(Slurp(annFile).substr(0, 4), "QTK1");
    EXPECT_EQ(Mode(annFile), 0600u);
    auto read = DecryptFile(data, "ann/Token.dat", annAd, keys);
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.plain->View(), kToken);

    // Copied into another user's folder, the file does not open there.
    fs::copy_file(annFile, temp / "data" / "bob" / "Token.dat");
    Engine::LogCapture caught;
    auto copied = DecryptFile(data, "bob/Token.dat", bobAd, keys);
    // The key is the right one here. The file fails because it was sealed with associated data
    // ending in "ann" and is opened with data ending in "bob".
    EXPECT_EQ(copied.status, ReadStatus::Corrupt);
    EXPECT_FALSE(copied.plain);
    ASSERT_EQ(caught.Entries().size(), 1u);
    EXPECT_EQ(caught.Entries()[0].level, Engine::LogLevel::Warning);
    EXPECT_NE(caught.Entries()[0].text.find((temp / "data" / "bob" / "Token.dat").string()), std::string::npos);

    // Without the key nothing opens, and nothing makes a new key on reading.
    ASSERT_TRUE(store.Erase("token-key"));
    // Removes the warning from the copied file, so that the next log check sees only the missing
    // key.
    caught.Clear();
    // Failed and not Corrupt: these are the same bytes that opened earlier, and only the key is
    // missing. A caller can thus tell a damaged file from one that cannot be opened at present.
    EXPECT_EQ(DecryptFile(data, "ann/Token.dat", annAd, keys).status, ReadStatus::Failed);
    EXPECT_TRUE(caught.ContainsSubstring(annFile.string()));
    EXPECT_FALSE(store.Get("token-key"));

    // A new key heals at the next save.
    ASSERT_TRUE(EncryptFile(data, "ann/Token.dat", kToken, annAd, keys));
    EXPECT_EQ(DecryptFile(data, "ann/Token.dat", annAd, keys).plain->View(), kToken);
}

TEST_F(Secrets, NoSecretReachesTheDataFolderOrThePreferences) {
    KeyStore keys(store);
    ASSERT_TRUE(store.Put("CurrentPassword", kPassword));
    // The low cost applies to this one call and is reset at once, so no later test makes verifiers
    // with it.
    auto verifier = [] {
        PasswordVerifier::SetCost(PasswordCost::Minimum());
        auto v = PasswordVerifier::Make(kPassword);
        PasswordVerifier::ResetCost();
        return v;
    }();
    ASSERT_TRUE(verifier);
    ASSERT_TRUE(store.Put("verifier/ann", *verifier));
    ASSERT_TRUE(data.CreateFolder("ann"));
    ASSERT_TRUE(EncryptFile(data, "ann/Token.dat", kToken, "ad", keys));
    auto prefs = Preferences::Open(data);
    prefs.SetString("CurrentUsername", "ann");
    ASSERT_TRUE(prefs.Save());

    Secret key = *keys.Key();
    auto files = StoreTest::AllFiles(temp / "data");
    // The exact count also keeps the search below from passing on an empty list.
    ASSERT_EQ(files.size(), 3u);  // the token, the preferences and their last good copy
    for (const auto& [path, bytes] : files) {
        SCOPED_TRACE(path.string());
        for (std::string_view secret : {std::string_view(kPassword), std::string_view(kToken),
                                        std::string_view(*verifier), key.View()})
            EXPECT_EQ(bytes.find(secret), std::string::npos);
    }
}

TEST(PasswordVerifiers, CheckRehashAndCost) {
    EXPECT_EQ(PasswordVerifier::Cost().operations, PasswordCost::Interactive().operations);
    EXPECT_EQ(PasswordVerifier::Cost().memoryBytes, PasswordCost::Interactive().memoryBytes);
    auto interactive = PasswordVerifier::Make(kPassword);  // the real default cost, once
    ASSERT_TRUE(interactive);
    EXPECT_TRUE(PasswordVerifier::Check(*interactive, kPassword));
    EXPECT_FALSE(PasswordVerifier::NeedsRehash(*interactive));

    PasswordVerifier::SetCost(PasswordCost::Minimum());
    auto cheap = PasswordVerifier::Make(kPassword);
    ASSERT_TRUE(cheap);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(cheap->rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(cheap->find(kPassword), std::string::npos);
    // Two verifiers of one password differ, so they cannot be compared as texts; only Check can
    // match them.
    EXPECT_NE(*PasswordVerifier::Make(kPassword), *cheap);  // salted
    struct Case {
        std::string password;
        bool accepted;
    };
    const Case cases[] = {
        {kPassword, true}, {kPassword + " ", false}, {"", false}, {"PA55-W0RD-XYZZY", false}, {"pa55", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordVerifier::Check(*cheap, c.password), c.accepted) << c.password;
    // The password is the right one each time, so only the verifier can be at fault. The last has
    // a null byte after three characters and would end there if read as a C string.
    for (const std::string& bad : {std::string(), std::string("garbage"), std::string(200, '$'),
                                  cheap->substr(0, cheap->size() - 2), std::string(*cheap).insert(3, 1, '\0')})
        EXPECT_FALSE(PasswordVerifier::Check(bad, kPassword));

    EXPECT_FALSE(PasswordVerifier::NeedsRehash(*cheap));
    // The dearer verifier needs a rehash too: any difference from the current cost counts, not
    // just a lower one.
    EXPECT_TRUE(PasswordVerifier::NeedsRehash(*interactive));
    PasswordVerifier::ResetCost();
    EXPECT_TRUE(PasswordVerifier::NeedsRehash(*cheap));
    // A text that cannot be read as a verifier asks for a rehash instead of passing as current.
    EXPECT_TRUE(PasswordVerifier::NeedsRehash("garbage"));
}

TEST_F(Secrets, WithoutLibsodiumTheSecretFeaturesRefuse) {
    // Stored while libsodium still works, so that the refused Get below cannot be explained by a
    // missing entry.
    ASSERT_TRUE(store.Put("CurrentPassword", kPassword));
    Sodium::SimulateFailureForTests(true);
    Engine::LogCapture caught;
    KeyStore keys(store);
    EXPECT_FALSE(store.Get("CurrentPassword"));
    EXPECT_FALSE(store.Put("CurrentPassword", "new"));
    EXPECT_FALSE(store.Erase("CurrentPassword"));
    EXPECT_FALSE(keys.KeyOrCreate());
    EXPECT_FALSE(PasswordVerifier::Make(kPassword));
    EXPECT_FALSE(PasswordVerifier::Check("$argon2id$v=19$m=8,t=1,p=1$x$y", kPassword));
    // The checks in between are all EXPECT, which do not leave the test, so this line is reached
    // even if one of them fails.
    Sodium::SimulateFailureForTests(false);
    EXPECT_TRUE(caught.ContainsSubstring("libsodium"));
    // The old password is still there, so neither the refused Put nor the refused Erase changed
    // anything.
    EXPECT_EQ(store.Get("CurrentPassword")->View(), kPassword);
}

}  // namespace
