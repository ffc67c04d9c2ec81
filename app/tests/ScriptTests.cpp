/*
 * Parses short script texts with ParseScript and checks the fields of the steps it returns; no
 * step is played. Each test takes one script that must be accepted, then a table of texts that
 * must be refused with a reason left in the caller's error string. One step type serves all the
 * verbs, so the checks also settle which field each word of a line lands in.
 */
#include <gtest/gtest.h>

#include "app/Script.h"

using Quendle::App::ParseScript;

TEST(Script, PressesThatLastReadTheirTimeAndTheSceneThatEndsThem) {
    std::string error;
    auto script = ParseScript("hold Bubble_a 0.6\n# pop them all\nhold-each Bubble_ 0.6 RewardScene 900\nhold-each Key 1 Done\n", error);
    ASSERT_TRUE(script) << error;
    // Fatal, because the checks below index the steps and would read past the end of a shorter
    // list.
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[0].verb, "hold");
    EXPECT_EQ((*script)[0].target, "Bubble_a");
    EXPECT_DOUBLE_EQ((*script)[0].seconds, 0.6);
    EXPECT_EQ((*script)[1].scene, "RewardScene");
    EXPECT_EQ((*script)[1].argument, "900");
    EXPECT_EQ((*script)[1].line, 3);
    EXPECT_EQ((*script)[2].argument, "") << "the default limit";

    struct Case {
        const char* text;
        const char* fragment;
    } bad[] = {{"hold Bubble_a", "line 1: hold needs a name and a time"},
               {"hold Bubble_a soon", "needs a name and a time"},
               {"hold Bubble_a -1", "needs a name and a time"},
               {"wait 1\nhold-each Bubble_ 0.6", "line 2: hold-each needs the scene"},
               {"hold-each Bubble_ 0.6 RewardScene later", "hold-each needs the scene"}};
    for (const auto& c : bad) {
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(Script, ClicksThatWaitOrRepeatDropsThatRetryAndSwipesToAText) {
    std::string error;
    auto script = ParseScript("click-when SoundButton_3 20\ndrop Key_6_s ClapBar_1/SoundBoxes_3(Clone)/SoundBox_1\n"
                              "swipe-until Slot2 sh 45\nclick-until ShortTab Key_1_a\nswipe-until Slot4 \"\" 60\n",
                              error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 5u);
    EXPECT_EQ((*script)[4].scene, "") << "an empty cell, written \"\"";
    EXPECT_EQ((*script)[4].argument, "60");
    EXPECT_EQ((*script)[0].argument, "20");
    EXPECT_EQ((*script)[1].target, "Key_6_s");
    // For a drop, the scene field holds the path of the object dropped on.
    EXPECT_EQ((*script)[1].scene, "ClapBar_1/SoundBoxes_3(Clone)/SoundBox_1");
    EXPECT_EQ((*script)[1].argument, "");
    EXPECT_EQ((*script)[2].scene, "sh");
    EXPECT_EQ((*script)[2].argument, "45");
    EXPECT_EQ((*script)[3].target, "ShortTab");
    EXPECT_EQ((*script)[3].scene, "Key_1_a") << "what the press must show";
    // The time limit of a drop may be left out, as above, but a word that is no number is refused.
    for (const char* bad : {"drop Key_6_s", "swipe-until Slot2", "drop a b soon", "click-when", "click-until ShortTab"}) {
        error.clear();
        EXPECT_FALSE(ParseScript(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

TEST(Script, TracesReadTheirPathAndChecksNameWhatTheyLookAt) {
    std::string error;
    auto script = ParseScript("trace LetterT1 0,300 0,-12.5 -110,120\ntrace LetterI1/Marker2 0,250\n"
                              "wait-text QuestionText I can see a ship.\nexpect-shown LevelBubble1/DimondImage\n"
                              "expect-hidden LevelBubble1/Stars/Star1\n",
                              error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 5u);
    EXPECT_EQ((*script)[0].target, "LetterT1");
    ASSERT_EQ((*script)[0].points.size(), 3u);
    EXPECT_FLOAT_EQ((*script)[0].points[1].y, -12.5f);
    EXPECT_FLOAT_EQ((*script)[0].points[2].x, -110);
    EXPECT_EQ((*script)[1].points.size(), 1u) << "one point is a tap";
    // The text keeps its spaces: all that follows the name is one argument.
    EXPECT_EQ((*script)[2].argument, "I can see a ship.");
    EXPECT_EQ((*script)[4].target, "LevelBubble1/Stars/Star1");

    // One bad point refuses the whole trace, even after a good one such as 0,300.
    for (const char* bad : {"trace LetterT1", "trace LetterT1 0,300 0", "trace LetterT1 0,x", "trace", "wait-text",
                            "expect-shown", "expect-hidden Star1 Star2"}) {
        error.clear();
        EXPECT_FALSE(ParseScript(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}
