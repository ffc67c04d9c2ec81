// The secrets that open something by themselves (the remembered password, the file key) are
// kept by the desktop's Secret Service and never written to a file; where no keeper answers,
// they live in memory for the run only.
#include "engine/store/DesktopSecrets.h"
#include "engine/store/KeyStore.h"
#include "engine/store/SecretStore.h"

#include "engine/core/Log.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Engine::Store;
using StoreTest::TempFolder;

const std::string kPassword = "pa55-w0rd-XYZZY";

// A desktop keeper standing in for the Secret Service: entries in a map that outlives the
// stores using it (as the keyring outlives the program), or a keeper that never answers.
struct Keyring {
    std::map<std::string, std::string> entries;
    bool answers = true;
    int calls = 0;
};
class FakeDesktop final : public DesktopSecrets {
public:
    explicit FakeDesktop(Keyring& ring) : ring_(ring) {}
    Engine::Result<void> Store(std::string_view name, std::string_view secret) override {
        if (!Answer()) return Engine::Fail("no answer");
        ring_.entries[std::string(name)] = std::string(secret);
        return Engine::Ok();
    }
    Engine::Result<std::optional<Secret>> Lookup(std::string_view name) override {
        if (!Answer()) return Engine::Fail("no answer");
        auto it = ring_.entries.find(std::string(name));
        if (it == ring_.entries.end()) return std::optional<Secret>();
        return std::optional<Secret>(Secret(it->second));
    }
    Engine::Result<void> Clear(std::string_view name) override {
        if (!Answer()) return Engine::Fail("no answer");
        ring_.entries.erase(std::string(name));
        return Engine::Ok();
    }

private:
    bool Answer() {
        ++ring_.calls;
        return ring_.answers;
    }
    Keyring& ring_;
};

// Every file under a folder that holds the bytes.
std::vector<fs::path> FilesHolding(const fs::path& folder, std::string_view bytes) {
    std::vector<fs::path> found;
    for (const auto& [path, content] : StoreTest::AllFiles(folder))
        if (content.find(bytes) != std::string::npos) found.push_back(path);
    return found;
}

TEST(DesktopSecrets, ThePasswordAndTheKeyNeverReachAFile) {
    struct Case {
        const char* what;
        bool desktop;
        bool answers;
        bool keptAcrossRuns;
    } cases[] = {
        {"the desktop keeps them", true, true, true},
        {"the desktop does not answer", true, false, false},
        {"no desktop", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        Keyring ring;
        ring.answers = c.answers;
        auto open = [&] {
            return std::make_unique<SecretStore>(temp / "secrets", c.desktop ? std::make_unique<FakeDesktop>(ring) : nullptr);
        };
        Engine::LogCapture log;
        std::string key;
        {
            auto store = open();
            ASSERT_TRUE(store->Put("CurrentPassword", kPassword));
            ASSERT_TRUE(store->Put("verifier/ann", "$argon2id$stand-in"));
            KeyStore keys(*store);
            auto made = keys.KeyOrCreate();
            ASSERT_TRUE(made);
            key = std::string(made->View());
            EXPECT_EQ(store->Get("CurrentPassword")->View(), kPassword);
            EXPECT_EQ(keys.Key()->View(), key);
            EXPECT_EQ(store->DesktopAnswers(), c.answers);
            // Only the verifier is a file.
            EXPECT_EQ(StoreTest::Names(store->Folder()), std::vector<std::string>{"76657269666965722f616e6e"});
            EXPECT_TRUE(FilesHolding(temp.Path(), kPassword).empty());
            EXPECT_TRUE(FilesHolding(temp.Path(), key).empty());
        }
        // The desktop failing is said once, whatever else is asked of it afterwards.
        EXPECT_EQ(log.ContainsSubstring("No desktop secret store"), c.desktop && !c.answers) << log.Dump();
        EXPECT_FALSE(log.ContainsSubstring(kPassword));
        // The next run.
        auto again = open();
        EXPECT_EQ(bool(again->Get("CurrentPassword")), c.keptAcrossRuns);
        EXPECT_EQ(bool(KeyStore(*again).Key()), c.keptAcrossRuns);
        ASSERT_TRUE(again->Erase("CurrentPassword"));
        EXPECT_FALSE(again->Get("CurrentPassword"));
        EXPECT_EQ(ring.entries.count("CurrentPassword"), 0u);
        if (!c.answers) {
            EXPECT_TRUE(ring.entries.empty());
        }
    }
}

TEST(DesktopSecrets, AnOlderProgramsFileIsMovedOutOfTheFolder) {
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "into the desktop" : "into memory");
        TempFolder temp;
        Keyring ring;
        SecretStore store(temp / "secrets", desktop ? std::make_unique<FakeDesktop>(ring) : nullptr);
        // What an older program wrote: the entry as a private file.
        fs::create_directories(store.Folder());
        ::chmod(store.Folder().c_str(), 0700);
        StoreTest::Spit(store.EntryPath("CurrentPassword"), kPassword);
        ::chmod(store.EntryPath("CurrentPassword").c_str(), 0600);

        auto got = store.Get("CurrentPassword");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->View(), kPassword);
        EXPECT_FALSE(fs::exists(store.EntryPath("CurrentPassword")));
        EXPECT_EQ(ring.entries.count("CurrentPassword"), desktop ? 1u : 0u);
        EXPECT_EQ(store.Get("CurrentPassword")->View(), kPassword);
    }
}

TEST(DesktopSecrets, WithoutASessionBusTheSecretServiceIsNotLookedFor) {
    StoreTest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    StoreTest::ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    auto service = DesktopSecrets::SecretService("test-scope", 1000);
    auto stored = service->Store("CurrentPassword", kPassword);
    ASSERT_FALSE(stored);
    EXPECT_NE(stored.Error().find("no session bus"), std::string::npos);
    EXPECT_FALSE(service->Lookup("CurrentPassword"));

    TempFolder temp;
    Engine::LogCapture log;
    SecretStore store(temp / "secrets", DesktopSecrets::SecretService((temp / "secrets").string(), 1000));
    ASSERT_TRUE(store.Put("CurrentPassword", kPassword));
    EXPECT_FALSE(store.DesktopAnswers());
    EXPECT_EQ(store.Get("CurrentPassword")->View(), kPassword);
    EXPECT_TRUE(FilesHolding(temp.Path(), kPassword).empty());
    EXPECT_TRUE(log.ContainsSubstring("No desktop secret store (no session bus"));
}

// A real Secret Service: run by CTest inside a D-Bus session of its own with GNOME Keyring
// (engine/store/tests/with-secret-service.sh), skipped elsewhere so that no test run writes
// into the keyring of the person running it.
TEST(DesktopSecrets, TheSecretServiceKeepsEntriesEncryptedAcrossRuns) {
    const char* home = std::getenv("QUENDLE_TEST_KEYRING_HOME");
    if (!home) GTEST_SKIP() << "no Secret Service of the test's own";
    TempFolder temp;
    const std::string key("\x00\x01key-bytes\xff\x00", 12);
    {
        SecretStore store(temp / "secrets", DesktopSecrets::SecretService((temp / "secrets").string()));
        ASSERT_TRUE(store.Put("CurrentPassword", kPassword));
        ASSERT_TRUE(store.Put("token-key", key));
        EXPECT_TRUE(store.DesktopAnswers());
    }
    {
        SecretStore next(temp / "secrets", DesktopSecrets::SecretService((temp / "secrets").string()));
        ASSERT_TRUE(next.Get("CurrentPassword"));
        EXPECT_EQ(next.Get("CurrentPassword")->View(), kPassword);
        EXPECT_EQ(next.Get("token-key")->View(), key);
        EXPECT_TRUE(next.DesktopAnswers());
        // Another store's entries are its own.
        SecretStore other(temp / "other", DesktopSecrets::SecretService((temp / "other").string()));
        EXPECT_FALSE(other.Get("CurrentPassword"));
    }
    // The keyring's files hold the password encrypted; nothing else on disk holds it.
    EXPECT_FALSE(StoreTest::AllFiles(fs::path(home) / "data" / "keyrings").empty());
    EXPECT_TRUE(FilesHolding(home, kPassword).empty());
    EXPECT_TRUE(FilesHolding(temp.Path(), kPassword).empty());

    SecretStore last(temp / "secrets", DesktopSecrets::SecretService((temp / "secrets").string()));
    ASSERT_TRUE(last.Erase("CurrentPassword"));
    EXPECT_FALSE(last.Get("CurrentPassword"));
    EXPECT_TRUE(last.DesktopAnswers());
}

}  // namespace
