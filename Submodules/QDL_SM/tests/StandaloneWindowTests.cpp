// Sound Manipulation's stand-alone screens as a child sees them in the window, on a private X
// server: the stage picker, the sound buttons of a stage-2 level, and the reward scene's video
// and then its stickers. Each capture is also saved as a PNG beside the test program
// (screenshots/), for a person to look at.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/tests/StandaloneFixture.h"
#include "_PROJECT/tests/MenuWindowFixture.h"

using namespace Engine;
using Quendle::SoundManipulation::GlobalData;

namespace {

using SoundManipulationWindow = QuendleTest::MenuWindow<SoundManipulationTests::SoundManipulationAlone>;

TEST_F(SoundManipulationWindow, ThePickersAndTheRewardSceneAreDrawnWhereTheLearnerTaps) {
    Open("Scenes/StageSelectorScene");
    auto stages = Shot("sm-stage-picker");
    EXPECT_GT(Count(stages, "stageImage", Palette::Button), 20000);
    EXPECT_GT(Count(stages, "StageText", Palette::Ink), 1500);

    PickLevel(2, 1);
    Press("levelImage");
    ASSERT_TRUE(WaitFor("SoundSelectorScene"));
    Player().RunFrames(2);
    auto sounds = Shot("sm-sound-picker");
    auto* container = GameObject::Find("soundContainer");
    ASSERT_NE(container, nullptr);
    ASSERT_FALSE(container->children().empty());
    for (auto* sound : container->children())
        EXPECT_GT(Count(sounds, sound->name() + "/Text", Palette::Ink), 200) << sound->name();

    const std::string sound = container->children().front()->name();
    GlobalData::SetSound(sound);
    Open("RewardScene");
    Shot("sm-reward-video");
    ASSERT_TRUE(Player().RunUntil([] { return GameObject::Find("reward3") != nullptr; }, 15));
    Player().RunFrames(2);
    auto stickers = Shot("sm-reward-stickers");
    for (int n = 1; n <= 3; ++n) {
        const std::string path = "reward" + std::to_string(n) + "/Sticker";
        const int all = Count(stickers, path, {1, 1, 1, 1}, 2.0f);
        EXPECT_GT(all - Count(stickers, path, Palette::Panel, 0.05f), all / 10) << "sticker " << n << "'s picture";
    }
}

}  // namespace
