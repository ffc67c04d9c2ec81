// Word Builder's stand-alone screens as a child sees them in the window, on a private X server:
// the stage's picture between the arrows, the level's number, the sound buttons and the reward
// scene's four stickers with the progress icon. Each capture is also saved as a PNG beside the
// test program (screenshots/), for a person to look at.
#include <gtest/gtest.h>

#include "Submodules/QDL_WB/tests/StandaloneFixture.h"
#include "_PROJECT/tests/MenuWindowFixture.h"

using namespace Engine;

namespace {

using WordBuilderWindow = QuendleTest::MenuWindow<WordBuilderTests::WordBuilderAlone>;

TEST_F(WordBuilderWindow, ThePickersShowTheStagesPictureTheLevelsNumberAndTheSounds) {
    Open("Scenes/Stage_Selector");
    Press("right");
    auto stages = Shot("wb-stage-picker");
    // Stage 2's picture is green, with its name in white.
    EXPECT_GT(Count(stages, "stageImage", {60 / 255.0f, 170 / 255.0f, 90 / 255.0f, 1}, 0.06f), 40000);
    EXPECT_GT(Count(stages, "stageImage", {1, 1, 1, 1}, 0.06f), 1500) << "the stage's name";
    EXPECT_GT(Count(stages, "left", Palette::Button), 2000);

    Press("stageImage");
    Player().RunFrames(3);
    auto levels = Shot("wb-level-picker");
    EXPECT_GT(Count(levels, "LevelText", Palette::Ink), 800);
    EXPECT_GT(Count(levels, "LevelObject", Palette::Button), 20000);

    Press("LevelObject");
    ASSERT_EQ(Active(), "Sound_Selector");
    auto sounds = Shot("wb-sound-picker");
    auto* container = GameObject::Find("soundContainer");
    ASSERT_NE(container, nullptr);
    ASSERT_FALSE(container->children().empty());
    for (auto* sound : container->children())
        EXPECT_GT(Count(sounds, sound->name() + "/Text", Palette::Ink), 200) << sound->name();
}

TEST_F(WordBuilderWindow, TheRewardSceneShowsFourStickersOnStageOneAndTheProgressIcon) {
    ReadLevel(1, 1);
    for (int i = 0; i < 12; ++i) Prefs().SetInt(Flag(1, 1, i), 1);
    Open("RewardScene");
    auto shot = Shot("wb-reward-scene");
    for (int n = 1; n <= 4; ++n) {
        // A sticker's picture: an emoji, in colours other than the button's and the frame's.
        int other = 0, all = 0;
        auto* sticker = GameObject::Find("reward" + std::to_string(n) + "/Sticker");
        ASSERT_NE(sticker, nullptr);
        all = Count(shot, "reward" + std::to_string(n) + "/Sticker", {1, 1, 1, 1}, 2.0f);
        other = all - Count(shot, "reward" + std::to_string(n) + "/Sticker", Palette::Panel, 0.05f);
        EXPECT_GT(other, all / 10) << "sticker " << n;
    }
    EXPECT_GT(Count(shot, "ProgressText", Palette::Ink), 400) << Shows("ProgressText");
    EXPECT_EQ(Shows("ProgressText"), "12 of 12");
}

}  // namespace
