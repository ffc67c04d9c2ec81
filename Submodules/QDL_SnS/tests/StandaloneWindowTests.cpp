// Sounds and Symbols' stand-alone screens as a child sees them in the window, on a private X
// server: the pickers' buttons and numbers, the sound buttons in their rows, and the reward
// screen's stickers with their pictures. Each capture is also saved as a PNG beside the test
// program (screenshots/), for a person to look at.
#include <gtest/gtest.h>

#include "Submodules/QDL_SnS/tests/StandaloneFixture.h"
#include "_PROJECT/tests/MenuWindowFixture.h"

using namespace Engine;
using Quendle::SoundsAndSymbols::GlobalData;

namespace {

using StandaloneWindow = QuendleTest::MenuWindow<SoundsAndSymbolsTests::SoundsAndSymbolsAlone>;

TEST_F(StandaloneWindow, ThePickersShowLargeButtonsWithTheirNumbers) {
    Open("Scenes/StageSelectorScene");
    Press("right");
    auto stages = Shot("sns-stage-picker");
    for (const char* button : {"left", "right", "stageImage"})
        EXPECT_GT(Count(stages, button, Palette::Button), 2000) << button;
    EXPECT_GT(Count(stages, "StageText", Palette::Ink), 1500) << "the stage's number, large";
    EXPECT_GT(Count(stages, "Title", Palette::Ink), 1500);

    Press("stageImage");
    auto levels = Shot("sns-level-picker");
    EXPECT_GT(Count(levels, "LevelText", Palette::Ink), 800);
    EXPECT_GT(Count(levels, "home", Palette::Button), 2000);

    Press("levelImage");  // stage 2: the sound picker
    ASSERT_EQ(Active(), "SoundSelectorScene");
    auto sounds = Shot("sns-sound-picker");
    auto* container = GameObject::Find("soundContainer");
    ASSERT_NE(container, nullptr);
    ASSERT_FALSE(container->children().empty());
    for (auto* sound : container->children()) {
        EXPECT_GT(Count(sounds, sound->name(), Palette::Button), 2000) << sound->name();
        EXPECT_GT(Count(sounds, sound->name() + "/Text", Palette::Ink), 200) << sound->name() << "'s label";
    }
}

TEST_F(StandaloneWindow, TheRewardScreenShowsThreeStickerPictures) {
    GlobalData::SetStage(1);
    GlobalData::SetLevel(1);
    TheUser().Stage = 1;
    TheUser().CurrentLevel = 1;
    Open("RewardScene");
    auto shot = Shot("sns-reward-screen");
    // The stickers' stars, in their own colours.
    const Color stars[] = {{250 / 255.0f, 170 / 255.0f, 40 / 255.0f, 1}, {90 / 255.0f, 190 / 255.0f, 120 / 255.0f, 1},
                           {230 / 255.0f, 90 / 255.0f, 130 / 255.0f, 1}};
    for (int n = 1; n <= 3; ++n)
        EXPECT_GT(Count(shot, "reward" + std::to_string(n) + "/Sticker", stars[n - 1], 0.05f), 5000) << n;
    EXPECT_GT(Count(shot, "Title", Palette::Ink), 1500);
}

}  // namespace
