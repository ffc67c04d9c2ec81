// The shipped sample content has every level of the hub's four maps (on stage 2
// a chain for every sound of the level) and passes every check the game makes of its
// documents: each level reads, every word of a chain is found, neighbouring words fit the
// reels and differ in as many places as they have categories, and the pictures and clips exist.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/JSONReader.h"
#include "_PROJECT/tests/MapLevels.h"

namespace Quendle::SoundManipulation {
namespace {

std::filesystem::path ContentRoot() {
    const char* source = std::getenv("QUENDLE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

Engine::Assets::TextAsset Document(const std::string& key) {
    std::ifstream in(ContentRoot() / key);
    std::stringstream text;
    text << in.rdbuf();
    return {key, text.str()};
}

std::string DocumentKey(const char* kind, int stage) {
    return "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles/" + std::string(kind) + "_stage" +
           std::to_string(stage) + ".json";
}

struct Level {
    int stage;
    int level;
    std::optional<std::string> sound;
};

// Every level of the stage-1, -3 and -4 maps, and every level and sound of the stage-2 map.
std::vector<Level> MapLevels() {
    std::vector<Level> levels;
    for (int level : QuendleTest::MapLevels(1)) levels.push_back({1, level, std::nullopt});
    const auto lists = QuendleTest::StageTwoSoundLists();
    for (int level : QuendleTest::MapLevels(2))
        for (const auto& sound : lists[static_cast<std::size_t>(level) - 1]) levels.push_back({2, level, sound});
    for (int stage : {3, 4})
        for (int level : QuendleTest::MapLevels(stage)) levels.push_back({stage, level, std::nullopt});
    return levels;
}

TEST(SmSampleContent, EveryLevelFitsItsReels) {
    const auto levels = MapLevels();
    ASSERT_EQ(levels.size(), 11u + 33u + 20u + 23u);
    for (const auto& l : levels) {
        SCOPED_TRACE(testing::Message() << "stage " << l.stage << " level " << l.level << " " << l.sound.value_or(""));
        JSONReader::Reset();
        JSONReader::SetJsonFileSounds(Document(DocumentKey("sounds", l.stage)));
        JSONReader::SetJsonFileQuestions(Document(DocumentKey("questions", l.stage)));
        ASSERT_TRUE(JSONReader::ReadInJSONSounds(l.stage, l.level));
        ASSERT_TRUE(JSONReader::ReadInJSONQuestions(l.stage, l.level, l.sound));
        for (int k = 1; k <= l.stage; ++k) {
            JSONReader::SetJsonFileWords(Document(DocumentKey("words", k)));
            ASSERT_TRUE(JSONReader::ReadInJSONWords(k));
        }
        const auto& chain = JSONReader::Questions();
        const auto& reels = JSONReader::SoundCodes();
        EXPECT_GE(chain.size(), 4u) << "a chain of at least three turns";
        ASSERT_GE(reels.size(), 3u);
        ASSERT_LE(reels.size(), 5u);
        // The level's entry is its own, not one left over from the level read before.
        std::vector<std::string> inLevel = JSONReader::ReadInSoundsInLevel(l.stage, l.level);
        EXPECT_NE(std::find(inLevel.begin(), inLevel.end(), l.sound.value_or("")), inLevel.end());

        std::set<std::string> vocabulary{"empty"};
        for (const auto& key : JSONReader::Keys()) vocabulary.insert(key.key);
        for (const auto& reel : reels) {
            EXPECT_GE(reel.slot_codes.size() + 1, 3u) << "a reel needs three codes with its empty cell";
            for (const auto& code : reel.slot_codes) EXPECT_TRUE(vocabulary.count(code)) << code;
        }
        for (const auto& code : JSONReader::ActiveSounds()) EXPECT_TRUE(vocabulary.count(code)) << code;

        std::vector<std::string> previous;
        for (const auto& question : chain) {
            SCOPED_TRACE(question.word);
            const JsonWord* word = JSONReader::GetWord(question);
            ASSERT_NE(word, nullptr);
            for (const auto& key : {word->image_file, word->sound_file})
                EXPECT_TRUE(std::filesystem::is_regular_file(ContentRoot() / key)) << key;
            auto codes = ReelCodes(*word, question);
            ASSERT_EQ(codes.size(), reels.size());
            for (std::size_t r = 0; r < codes.size(); ++r) {
                EXPECT_TRUE(vocabulary.count(codes[r])) << codes[r];
                // The reel offers the letters of this word's code (the empty cell is always there).
                const auto letters = JSONReader::GetKeyFromCode(codes[r]).character;
                bool offered = letters.empty();
                for (const auto& option : reels[r].slot_codes)
                    offered = offered || JSONReader::GetKeyFromCode(option).character == letters;
                EXPECT_TRUE(offered) << "reel " << r + 1 << " lacks " << letters;
            }
            if (!previous.empty()) {
                std::size_t changed = 0;
                for (std::size_t r = 0; r < codes.size(); ++r)
                    if (JSONReader::GetKeyFromCode(previous[r]).character != JSONReader::GetKeyFromCode(codes[r]).character)
                        ++changed;
                std::size_t categories = 0;
                for (const auto& c : question.categories) categories += c != "HOM";
                EXPECT_EQ(changed, categories);
                EXPECT_GE(changed, 1u);
            }
            previous = codes;
        }
    }
    JSONReader::Reset();
}

TEST(SmSampleContent, StageTwoLevelsListTheHubsSounds) {
    JSONReader::Reset();
    JSONReader::SetJsonFileQuestions(Document(DocumentKey("questions", 2)));
    const auto lists = QuendleTest::StageTwoSoundLists();
    for (int level = 1; level <= static_cast<int>(lists.size()); ++level)
        EXPECT_EQ(JSONReader::ReadInSoundsInLevel(2, level), lists[static_cast<std::size_t>(level) - 1]) << level;
    JSONReader::Reset();
}

}  // namespace
}  // namespace Quendle::SoundManipulation
