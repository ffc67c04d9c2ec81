// The content the hub loads: the four Word Builder keyboard documents and the empty sticker
// books, checked for the rules their readers rely on.
#include "tests/HubFixture.h"

#include "_PROJECT/HubResources.h"
#include "engine/core/Text.h"

#include <map>
#include <set>

namespace KeyboardDocument {

// The keyboard document as Word Builder reads it.
struct Key {
    std::string key, character;
    // Vowel keys must use groups 1 to 5 and consonant keys 6 or more, so the number tells which
    // list a key belongs to. The default 0 fails both checks.
    int group = 0;
    std::string sound, type, position, value;
};
QUENDLE_JSON_RECORD(Key, key, character, group, sound, type, position, value)
struct Keyboard {
    int stage = 0;
    std::vector<Key> vowels, consonants;
};
QUENDLE_JSON_RECORD(Keyboard, stage, vowels, consonants)

}  // namespace KeyboardDocument

namespace {

using namespace Quendle::Container;

class Content : public HubTest::Hub {};

TEST_F(Content, KeyboardDocumentsFollowTheKeyRules) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        auto text = Engine::Assets::Store::Instance().LoadTextNow(GlobalData::KeyboardKey(stage));
        ASSERT_TRUE(text);
        auto doc = Engine::Json::FromJson<KeyboardDocument::Keyboard>(text->text);
        ASSERT_TRUE(doc) << doc.Error();
        EXPECT_EQ(doc->stage, stage);
        EXPECT_FALSE(log_.ContainsSubstring("JSON key")) << log_.Dump();  // no field of a wrong type

        // One set takes the keys of both lists, so a spelling that stands among the vowels and
        // again among the consonants counts as twice. It starts empty for each stage, which lets
        // stages share keys.
        std::set<std::string> keys;
        std::set<std::string> tabs;
        for (const auto& k : doc->vowels) {
            EXPECT_TRUE(keys.insert(k.key).second) << k.key << " twice";
            // With "_" barred from keys a label has one source: "a_e" can come from "a-e" but not
            // from a second key spelled "a_e".
            EXPECT_EQ(k.key.find('_'), std::string::npos) << k.key;
            EXPECT_TRUE(k.group >= 1 && k.group <= 5) << k.key;
            EXPECT_TRUE(k.type == "short" || k.type == "long" || k.type == "extra") << k.key;
            EXPECT_TRUE(k.position == "middle" || k.position == "word" || k.position == "end") << k.key;
            EXPECT_TRUE(k.value == "common" || k.value == "rare") << k.key;
            // A split spelling ("a-e") is labelled with its two parts joined by "_".
            EXPECT_EQ(k.character, Engine::ReplaceAll(k.key, "-", "_")) << k.key;
            // The sound file is named after the key and not the label, so "a-e" needs a-e.wav.
            EXPECT_EQ(k.sound, "Assets/Submodules/QDL_WB/Resources_moved/Audio/Keys/" + k.key + ".wav");
            tabs.insert(k.type);
        }
        // Stage 1 shows one vowel tab (short vowels); the others three.
        const std::set<std::string> expectedTabs =
            stage == 1 ? std::set<std::string>{"short"} : std::set<std::string>{"short", "long", "extra"};
        // Comparing whole sets fails on a missing tab as well as on a surplus one: a single "long"
        // key in stage 1 is an error.
        EXPECT_EQ(tabs, expectedTabs);
        // Holds the groups already left behind. With groups 6, 6, 7, 6 the step to 7 closes 6, and
        // the last key then fails. The 0 in previous means no key has been seen yet.
        std::set<int> closedGroups;
        int previous = 0;
        for (const auto& k : doc->consonants) {
            EXPECT_TRUE(keys.insert(k.key).second) << k.key << " twice";
            EXPECT_EQ(k.key.find('_'), std::string::npos) << k.key;
            EXPECT_GE(k.group, 6) << k.key;
            EXPECT_EQ(k.character, k.key);
            EXPECT_EQ(k.sound, "Assets/Submodules/QDL_WB/Resources_moved/Audio/Keys/" + k.key + ".wav");
            // Each group fills one slot of the consonant keyboard, so its keys stand together.
            if (previous != 0 && previous != k.group) closedGroups.insert(previous);
            EXPECT_FALSE(closedGroups.count(k.group)) << "group " << k.group << " is split";
            previous = k.group;
        }
    }
}

TEST_F(Content, EmptyStickerBooksHaveEveryLevelAndSoundWithThreeUnearnedStickers) {
    // The stage 2 part reads allSounds with at(), which throws for an absent level, so the table
    // is filled first.
    Settings().SetAllSounds();
    for (auto [stage, levels] : {std::pair{1, 11}, std::pair{3, 20}, std::pair{4, 23}}) {
        SCOPED_TRACE(stage);
        auto book = LoadEmptyRewards(stage);
        ASSERT_TRUE(book);
        // This has to stop the test, since the loop indexes up to the expected count and would
        // read past the end of a shorter book.
        ASSERT_EQ(book->levels.size(), static_cast<std::size_t>(levels));
        for (int i = 0; i < levels; ++i) {
            EXPECT_EQ(book->levels[i].level, i + 1);
            EXPECT_EQ(book->levels[i].rewards, std::vector<bool>(3, false));
        }
        // Every load is a fresh book.
        EXPECT_NE(LoadEmptyRewards(stage), book);
    }
    auto book = LoadEmptyStage2Rewards();
    ASSERT_TRUE(book);
    ASSERT_EQ(book->levels.size(), 14u);
    for (int i = 0; i < 14; ++i) {
        const auto& sounds = Settings().allSounds.at(Engine::Format("level{0}", i + 1));
        EXPECT_EQ(book->levels[i].level, i + 1);
        ASSERT_EQ(book->levels[i].sounds.size(), sounds.size()) << i + 1;
        for (std::size_t k = 0; k < sounds.size(); ++k) {
            EXPECT_EQ(book->levels[i].sounds[k].sound, sounds[k]);
            EXPECT_EQ(book->levels[i].sounds[k].rewards, std::vector<bool>(3, false));
        }
    }
    EXPECT_EQ(BuiltInResourceKey("RewardsStage2Empty"), "Assets/_PROJECT/Resources/RewardsStage2Empty.json");
    // Stage 2 keeps stickers per sound, not per level, so the loader for plain books must give
    // none for it.
    EXPECT_FALSE(LoadEmptyRewards(2));
    EXPECT_FALSE(LoadBuiltInText("RewardsStage9Empty"));
    EXPECT_TRUE(log_.Contains(Engine::LogLevel::Error, "No built-in resource named RewardsStage9Empty"));
}

}  // namespace
