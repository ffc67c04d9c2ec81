// The back-end's records and the device's put together at a sign-in: the better of each,
// place by place, and every sticker the device holds kept, with word of those newly kept.
#include <gtest/gtest.h>

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/HubResources.h"
#include "_PROJECT/ProgressMerge.h"
#include "_PROJECT/tests/HubFixture.h"
#include "engine/core/Text.h"

#include <set>

using namespace Quendle::Container;

namespace {

TEST(BetterLevelScores, TakeTheBetterOfEachLevelOverTheLongerList) {
    struct Case {
        const char* what;
        std::vector<int> backend, device, expected;
    } cases[] = {
        {"the device ahead on one level", {3, -1, -1}, {3, 4, 0}, {3, 4, 0}},
        {"the back-end ahead", {4, 2, 1}, {1, 0, 0}, {4, 2, 1}},
        {"unscored on the back-end reads as 0", {-1, -1}, {}, {0, 0}},
        {"the device knows more levels", {2}, {2, 3, 1}, {2, 3, 1}},
        {"the back-end knows more levels", {2, 0, 4}, {1}, {2, 0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BetterLevelScores(c.backend, c.device), c.expected);
    }
}

TEST(KeepBetterGameScores, RaiseEachScoreToTheDevicesByPlace) {
    JsonObjects::GameScoreData backend{{{1, {2, 0, 0, 0, 0, 0}}, {2, {0, 0, 3, 0, 0, 0}}}};
    const JsonObjects::GameScoreData device{{{1, {1, 4, 0, 0, 0, 0}}, {2, {0, 0, 1, 2, 0, 0}}, {3, {4, 0, 0, 0, 0, 0}}}};
    KeepBetterGameScores(backend, device);
    ASSERT_EQ(backend.levels.size(), 3u);
    EXPECT_EQ(backend.levels[0].scores, (std::vector<int>{2, 4, 0, 0, 0, 0}));
    EXPECT_EQ(backend.levels[1].scores, (std::vector<int>{0, 0, 3, 2, 0, 0}));
    EXPECT_EQ(backend.levels[2].scores, (std::vector<int>{4, 0, 0, 0, 0, 0}));

    JsonObjects::Stage2GameScore backend2{{{1, {{"sh", {1, 0, 0, 0, 0, 0}}, {"ch", {0, 0, 0, 0, 0, 0}}}}}};
    const JsonObjects::Stage2GameScore device2{{{1, {{"sh", {0, 2, 0, 0, 0, 0}}, {"ch", {3, 0, 0, 0, 0, 0}}, {"th", {1, 1, 1, 1, 1, 0}}}}}};
    KeepBetterGameScores(backend2, device2);
    ASSERT_EQ(backend2.levels[0].sounds.size(), 3u);
    EXPECT_EQ(backend2.levels[0].sounds[0].scores, (std::vector<int>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(backend2.levels[0].sounds[1].scores, (std::vector<int>{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(backend2.levels[0].sounds[2].scores, (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

class HeldStickers : public HubTest::Hub {};

TEST_F(HeldStickers, EveryStickerTheDeviceHoldsIsKeptAndTheNewlyKeptOnesAreNamed) {
    Settings().SetAllSounds();
    auto books = [] {
        Models::StickerData b;
        b.stage1Stickers = LoadEmptyRewards(1);
        b.stage2Stickers = LoadEmptyStage2Rewards();
        b.stage3Stickers = LoadEmptyRewards(3);
        b.stage4Stickers = LoadEmptyRewards(4);
        return b;
    };
    Models::StickerData backend = books(), device = books();
    backend.stage1Stickers->levels[0].rewards[0] = true;  // both have it
    device.stage1Stickers->levels[0].rewards[0] = true;
    device.stage1Stickers->levels[2].rewards[1] = true;   // the device only
    device.stage2Stickers->levels[11].sounds[0].rewards[2] = true;  // "oioy" of level 12
    device.stage4Stickers->levels[22].rewards[0] = true;
    device.stage3Stickers.reset();                        // a book the device does not have

    std::set<std::string> added;
    KeepHeldStickers(backend, device, [&](int stage, int level, const std::string& sound, int number) {
        added.insert(Engine::Format("{0}/{1}/{2}/{3}", stage, level, sound, number));
    });
    EXPECT_EQ(added, (std::set<std::string>{"1/3//2", "2/12/oioy/3", "4/23//1"}));
    EXPECT_TRUE(backend.stage1Stickers->levels[0].rewards[0]);
    EXPECT_TRUE(backend.stage1Stickers->levels[2].rewards[1]);
    EXPECT_TRUE(backend.stage2Stickers->levels[11].sounds[0].rewards[2]);
    EXPECT_TRUE(backend.stage4Stickers->levels[22].rewards[0]);
    EXPECT_EQ(*backend.stage3Stickers, *LoadEmptyRewards(3));

    added.clear();
    KeepHeldStickers(backend, device, [&](int, int, const std::string&, int) { added.insert("again"); });
    EXPECT_TRUE(added.empty()) << "nothing is new the second time";
}

}  // namespace
