// The shipped sample levels pass every check the game makes of its documents: each level
// reads, every word of a chain is found, neighbouring words fit the reels and differ in as
// many places as they have categories, and the pictures and clips exist.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "Submodules/QDL_SM/JSONReader.h"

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

TEST(SmSampleContent, EveryLevelFitsItsReels) {
    struct Level {
        int stage;
        int level;
        std::optional<std::string> sound;
        std::size_t words;
        std::size_t reels;
    };
    const Level levels[] = {
        {1, 1, std::nullopt, 5, 3}, {1, 2, std::nullopt, 5, 4}, {2, 1, "sh", 4, 3},
        {2, 1, "ch", 4, 3},         {2, 1, "th", 4, 3},         {2, 1, "ng", 4, 3},
    };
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
        EXPECT_EQ(chain.size(), l.words);
        ASSERT_EQ(reels.size(), l.reels);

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

TEST(SmSampleContent, StageTwoLevelListsTheHubsSoundsOfLevelOne) {
    JSONReader::Reset();
    JSONReader::SetJsonFileQuestions(Document(DocumentKey("questions", 2)));
    EXPECT_EQ(JSONReader::ReadInSoundsInLevel(2, 1), (std::vector<std::string>{"sh", "ch", "th", "ng"}));
    JSONReader::Reset();
}

}  // namespace
}  // namespace Quendle::SoundManipulation
