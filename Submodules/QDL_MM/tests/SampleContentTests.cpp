// The shipped sample content has every level of the hub's four maps in each activity the
// game menu offers there (the second activity of stage 1 from level 5 on) and
// passes every check the game makes of its document: each level has a question set (stage 2:
// one per sound of the level), questions numbered from 1 with two to four answers and one
// right one, at least three thresholds, and their pictures and clips exist.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/JSONReader.h"
#include "_PROJECT/tests/MapLevels.h"

namespace Quendle::MegaMatch {
namespace {

std::filesystem::path ContentRoot() {
    const char* source = std::getenv("QUENDLE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content";
}

bool Read(int stage, int activity) {
    std::string key = "Assets/Submodules/QDL_MM/JSONFiles/stage" + std::to_string(stage) + "_act" +
                      std::to_string(activity) + ".json";
    std::ifstream in(ContentRoot() / key);
    std::stringstream text;
    text << in.rdbuf();
    JSONReader::SetJsonFile({key, text.str()});
    return JSONReader::ReadInJSON() && std::filesystem::is_regular_file(
        ContentRoot() / ("Assets/Submodules/QDL_MM/JSONFiles/stage" + std::to_string(stage) + "_act" +
                         std::to_string(activity) + "_scoring.json"));
}

bool Exists(const std::string& key) { return std::filesystem::is_regular_file(ContentRoot() / key); }

struct Level {
    int stage;
    int activity;
    int level;
    std::string sound;
};

// Every level and activity the game menus offer on the four maps.
std::vector<Level> MapLevels() {
    std::vector<Level> levels;
    for (int level : QuendleTest::MapLevels(1)) {
        levels.push_back({1, 1, level, ""});
        if (level >= 5) levels.push_back({1, 2, level, ""});
    }
    const auto lists = QuendleTest::StageTwoSoundLists();
    for (int level : QuendleTest::MapLevels(2))
        for (const auto& sound : lists[static_cast<std::size_t>(level) - 1]) levels.push_back({2, 1, level, sound});
    for (int stage : {3, 4})
        for (int level : QuendleTest::MapLevels(stage))
            for (int activity : {1, 2}) levels.push_back({stage, activity, level, ""});
    return levels;
}

TEST(MmSampleContent, EveryLevelHasAPlayableQuestionSet) {
    const auto levels = MapLevels();
    ASSERT_EQ(levels.size(), 11u + 7u + 33u + 2u * (20u + 23u));
    for (const auto& l : levels) {
        SCOPED_TRACE(testing::Message() << "stage " << l.stage << " activity " << l.activity << " level " << l.level
                                        << " " << l.sound);
        JSONReader::Reset();
        ASSERT_TRUE(Read(l.stage, l.activity));
        auto thresholds = JSONReader::ScoreThresholds();
        ASSERT_EQ(thresholds.size(), 3u);
        EXPECT_LT(thresholds[0], thresholds[1]);
        EXPECT_LT(thresholds[1], thresholds[2]);

        auto set = JSONReader::GetQuestionSet(l.stage, l.activity, l.level, l.sound);
        ASSERT_TRUE(set) << set.Error();
        ASSERT_GE(set->questions.size(), 2u) << "the progress bar needs two questions";
        // Words to pick on stage 1's first and the upper stages' second activity (the spelling
        // of the word pictured), pictures to pick after a sentence otherwise.
        bool words = (l.stage == 1 && l.activity == 1) || (l.stage > 2 && l.activity == 2);
        EXPECT_EQ(set->level.answer_type, words ? "text" : "image");
        bool imageAnswers = set->level.answer_type == "image";
        for (std::size_t i = 0; i < set->questions.size(); ++i) {
            const auto& q = set->questions[i];
            SCOPED_TRACE(testing::Message() << "question " << q.question);
            EXPECT_EQ(q.question, static_cast<int>(i) + 1);
            if (q.question_text.empty()) {
                EXPECT_TRUE(Exists(q.image)) << q.image;
                EXPECT_TRUE(Exists(q.audio)) << q.audio;
            }
            ASSERT_GE(q.answers.size(), 2u);
            ASSERT_LE(q.answers.size(), 4u);
            int right = 0;
            for (const auto& a : q.answers) {
                right += a.correct;
                EXPECT_FALSE(a.value.empty());
                if (imageAnswers) {
                    EXPECT_TRUE(Exists(a.value)) << a.value;
                }
            }
            EXPECT_EQ(right, 1);
        }
    }
    JSONReader::Reset();
}

}  // namespace
}  // namespace Quendle::MegaMatch
