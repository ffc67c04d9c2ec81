/*
 * Covers a store of whole numbers and texts by key, first purely in memory and then tied to a file
 * in a data folder. Open loads that file, changes stay in the object until Save, and a second Open
 * shows what reached the disk. The recovery tests spoil the file or its last good copy before
 * opening, then read the captured log to see which way loading went. The last test works on the
 * shared instance and resets it, so that nothing carries over.
 */
#include "engine/store/Preferences.h"

#include "engine/core/Log.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Engine::Store::DataFolder;
using Engine::Store::Preferences;
using StoreTest::Names;
using StoreTest::Slurp;
using StoreTest::TempFolder;

TEST(Preferences, ValuesAreVisibleAtOnceAndTypedReadsFallBack) {
    Preferences prefs;
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetInt("missing", 5), 5);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetString("missing", "x"), "x");

    prefs.SetInt("ann.PlayedS1Intro", 1);
    prefs.SetString("CurrentUsername", "ann");
    EXPECT_EQ(prefs.GetInt("ann.PlayedS1Intro"), 1);
    EXPECT_EQ(prefs.GetString("CurrentUsername"), "ann");
    EXPECT_TRUE(prefs.HasKey("CurrentUsername"));

    // A key read as the other type gives the default.
    EXPECT_EQ(prefs.GetString("ann.PlayedS1Intro", "d"), "d");
    // Nothing is converted: a text read as a number gives the caller's default, here -1.
    EXPECT_EQ(prefs.GetInt("CurrentUsername", -1), -1);

    // Setting the other type replaces the value.
    prefs.SetString("ann.PlayedS1Intro", "yes");
    // A key holds one value of one type. The text has pushed out the earlier 1, so the number read
    // falls back to 0.
    EXPECT_EQ(prefs.GetInt("ann.PlayedS1Intro"), 0);
    EXPECT_EQ(prefs.GetString("ann.PlayedS1Intro"), "yes");

    prefs.DeleteKey("CurrentUsername");
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.HasKey("CurrentUsername"));
    EXPECT_TRUE(prefs.HasKey("ann.PlayedS1Intro"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("ann.PlayedS1Intro"));
    EXPECT_TRUE(prefs.InMemory());
    // With no file behind it there is nothing to write, and Save still counts as a success.
    EXPECT_TRUE(prefs.Save());
}

TEST(Preferences, SavedValuesSurviveAReload) {
    TempFolder temp;
    DataFolder data(temp / "data");
    {
        auto prefs = Preferences::Open(data);
        EXPECT_FALSE(prefs.InMemory());
        // Quotes have to be escaped in JSON and the name holds a letter outside ASCII; both must
        // come back unchanged.
        prefs.SetString("CurrentUsername", "Zoë \"quoted\"");
        prefs.SetInt("ann.PlayedS1L2WB_1", 1);
        // The smallest int, written as a subtraction because 2147483648 does not fit in an int
        // before the minus is applied.
        prefs.SetInt("negative", -2147483647 - 1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("unsaved", 3);
    }
    EXPECT_EQ(StoreTest::Mode(temp / "data"), 0700u);
    EXPECT_EQ(StoreTest::Mode(temp / "data" / "Preferences.json"), 0600u);
    EXPECT_EQ(StoreTest::Mode(temp / "data" / "Preferences.json.last-good"), 0600u);
    EXPECT_EQ(Names(temp / "data"), (std::vector<std::string>{"Preferences.json", "Preferences.json.last-good"}));

    auto again = Preferences::Open(data);
    EXPECT_EQ(again.GetString("CurrentUsername"), "Zoë \"quoted\"");
    EXPECT_EQ(again.GetInt("ann.PlayedS1L2WB_1"), 1);
    EXPECT_EQ(again.GetInt("negative"), -2147483647 - 1);
    // The value was set after Save, so letting the object go out of scope does not write it.
    EXPECT_FALSE(again.HasKey("unsaved"));

    again.DeleteAll();
    ASSERT_TRUE(again.Save());
    // Being empty is a valid state. If loading took it for damage and went back to an older copy,
    // the name would reappear.
    EXPECT_FALSE(Preferences::Open(data).HasKey("CurrentUsername"));
}

TEST(Preferences, ADamagedFileIsSetAsideAndRestoredFromItsLastGoodCopy) {
    // The stars of a finished Handwriting level live only in the preferences.
    const char* const damages[] = {"{\"CurrentUsername\":\"ann\"", "[1]", "", nullptr /* removed */};
    // The cases are an object cut off before its closing brace, valid JSON that is not an object,
    // an empty file, and null for no file at all. Each gets a fresh folder, so the number
    // corrupt-1 is free every time.
    for (const char* damaged : damages) {
        SCOPED_TRACE(damaged ? damaged : "missing");
        TempFolder temp;
        DataFolder data(temp / "data");
        {
            auto prefs = Preferences::Open(data);
            prefs.SetString("CurrentUsername", "ann");
            prefs.SetInt("ann.StarsS1L1HW", 4);
            ASSERT_TRUE(prefs.Save());
        }
        if (damaged)
            StoreTest::Spit(temp / "data" / "Preferences.json", damaged);
        else
            fs::remove(temp / "data" / "Preferences.json");
        Engine::LogCapture log;
        auto prefs = Preferences::Open(data);
        EXPECT_EQ(prefs.GetInt("ann.StarsS1L1HW"), 4);
        EXPECT_EQ(prefs.GetString("CurrentUsername"), "ann");
        EXPECT_TRUE(log.ContainsSubstring("restored from its last good copy")) << log.Dump();
        EXPECT_TRUE(log.ContainsSubstring((temp / "data" / "Preferences.json").string())) << log.Dump();
        // The file itself is back, and the damaged one kept aside.
        EXPECT_EQ(Preferences::Open(data).GetInt("ann.StarsS1L1HW"), 4);
        // A removed file leaves nothing to keep aside, so only the three damaged ones produce a
        // copy.
        EXPECT_EQ(fs::exists(temp / "data" / "Preferences.json.corrupt-1"), damaged != nullptr);
    }
}

TEST(Preferences, WithNoGoodCopyADamagedFileIsSetAsideAndTheValuesStartEmpty) {
    TempFolder temp;
    DataFolder data(temp / "data");
    // The empty path creates the root itself, which has to exist before a file can be planted in
    // it.
    ASSERT_TRUE(data.CreateFolder(""));
    StoreTest::Spit(temp / "data" / "Preferences.json", "{\"ann.StarsS1L1HW\":4");
    // Both passes share one folder and their order counts: the first runs without a copy, and the
    // second finds corrupt-1 already taken.
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "its copy damaged too" : "no copy");
        if (copy) {
            StoreTest::Spit(temp / "data" / "Preferences.json", "{\"ann.StarsS1L1HW\":4");
            StoreTest::Spit(temp / "data" / "Preferences.json.last-good", "{\"ann.StarsS1L1HW\"");
        }
        Engine::LogCapture log;
        auto prefs = Preferences::Open(data);
        EXPECT_FALSE(prefs.HasKey("ann.StarsS1L1HW"));
        EXPECT_TRUE(log.ContainsSubstring("has no good copy")) << log.Dump();
        EXPECT_FALSE(fs::exists(temp / "data" / "Preferences.json"));
        EXPECT_FALSE(fs::exists(temp / "data" / "Preferences.json.last-good"));
    }
    // Each file name is numbered separately: the main file was set aside twice, its copy once.
    EXPECT_EQ(Names(temp / "data"), (std::vector<std::string>{"Preferences.json.corrupt-1", "Preferences.json.corrupt-2",
                                                              "Preferences.json.last-good.corrupt-1"}));
    // A new device: no file, no copy, no warning.
    TempFolder fresh;
    Engine::LogCapture log;
    EXPECT_FALSE(Preferences::Open(DataFolder(fresh / "data")).HasKey("CurrentUsername"));
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST(Preferences, ValuesOfOtherKindsInTheFileAreDropped) {
    TempFolder temp;
    DataFolder data(temp / "data");
    ASSERT_TRUE(data.CreateFolder(""));
    // "big" is a whole number but lies above 2147483647, so it is dropped and not cut down to fit.
    // The good values n and s beside it must survive.
    StoreTest::Spit(temp / "data" / "Preferences.json",
                    R"({"real":1.5,"flag":true,"list":[1],"big":9999999999,"n":5,"s":"x","none":null})");
    Engine::LogCapture log;
    auto prefs = Preferences::Open(data);
    EXPECT_EQ(prefs.GetInt("n"), 5);
    EXPECT_EQ(prefs.GetString("s"), "x");
    for (const char* key : {"real", "flag", "list", "big", "none"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_TRUE(log.ContainsSubstring(std::string("\"") + key + "\"")) << key;
    }
}

TEST(Preferences, TheSharedInstanceResets) {
    Preferences::Instance().SetString("CurrentUsername", "ann");
    EXPECT_EQ(Preferences::Instance().GetString("CurrentUsername"), "ann");

    TempFolder temp;
    DataFolder data(temp / "data");
    // Assigning through the reference replaces the shared object itself, so every later call to
    // Instance works on the file.
    Preferences::Instance() = Preferences::Open(data);
    Preferences::Instance().SetInt("k", 2);
    ASSERT_TRUE(Preferences::Instance().Save());
    EXPECT_TRUE(fs::exists(temp / "data" / "Preferences.json"));

    Preferences::ResetInstance();
    // The file still holds k, but the fresh instance is in memory only and does not look there.
    // This also cuts its tie to a folder that goes away with the test.
    EXPECT_TRUE(Preferences::Instance().InMemory());
    EXPECT_FALSE(Preferences::Instance().HasKey("k"));
    EXPECT_FALSE(Preferences::Instance().HasKey("CurrentUsername"));
}

}  // namespace
