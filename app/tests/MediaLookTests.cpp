// What a child sees of the drawn content in the window, on a private Xvfb: the game menu's
// pictures, a level map, Zov speaking in each game (her frames change while her voice plays),
// the reward scene's reveal and a tutorial film (its pictures change as it plays); no picture
// of the hub's screens or the games' play is drawn larger than it is. Each
// screenshot is also saved as a PNG beside the test program (screenshots/), for a person to
// look at.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "_PROJECT/User.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/tests/HubFixture.h"
#include "app/LinkedGames.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"

using namespace Engine;

namespace {

class MediaWindow : public HubTest::Hub {
protected:
    void SetUp() override {
        if (!DesktopTests::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X server could be started";
        Quendle::Container::RegisterHubScenes();
        Quendle::App::RegisterLinkedGames();
        auto& user = Quendle::Container::User::Instance();
        user.Username = "ann";
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 1;
        user.UnlockedLevel = 3;
        user.LevelScore = std::make_shared<std::vector<int>>(std::vector<int>{3, 4, 0});
        auto& preferences = Engine::Store::Preferences::Instance();
        preferences.SetInt("MegaMatchActivity", 1);  // the words
        // The games' tutorial films were seen: each game opens on its play.
        for (const char* seen : {"tutorial0", "SnSTutorialPlayed", "SMTutorialPlayed"}) preferences.SetInt(seen, 1);
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(Player().LoadScene(scene)) << scene;
        desktop_ = std::make_unique<DesktopPlayer>(Player(), DesktopTests::TestWindowConfig());
        ASSERT_TRUE(desktop_->IsOpen()) << desktop_->error();
        desktop_->Run(3);
    }
    void TearDown() override { desktop_.reset(); }

    DesktopPicture Screenshot(const std::string& name) {
        return DesktopTests::Screenshot(*desktop_, QUENDLE_SCREENSHOT_DIR, name);
    }
    // The pixels of an object's rect that differ between two pictures by more than a little.
    static int Changed(const DesktopPicture& a, const DesktopPicture& b, const GameObject& o) {
        Ui::Rect r = Ui::WorldRect(o.transform());
        int changed = 0;
        for (int y = a.height - static_cast<int>(r.yMax); y < a.height - static_cast<int>(r.yMin); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x) {
                Color p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f) ++changed;
            }
        return changed;
    }
    // Distinct colours inside an object's rect, counted coarsely: a drawn picture has many, a
    // flat tile a few.
    static int Colours(const DesktopPicture& picture, const GameObject& o) {
        Ui::Rect r = Ui::WorldRect(o.transform());
        std::set<int> seen;
        for (int y = picture.height - static_cast<int>(r.yMax); y < picture.height - static_cast<int>(r.yMin); y += 2)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); x += 2) {
                Color c = picture.At(x, y);
                seen.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 + static_cast<int>(c.b * 15));
            }
        return static_cast<int>(seen.size());
    }

    std::unique_ptr<DesktopPlayer> desktop_;
};

// The words' pictures are Noto Color Emoji at the size of its own bitmaps, drawn larger (made
// larger by the tool they would gain bytes, not detail); the splash picture, seen only until
// its film starts, is kept small so that it does not raise the sign-in screen's peak memory.
bool MadeElsewhere(const std::string& key) {
    return key == "Assets/_PROJECT/Sprites/Splash/SplashImage.png" || key.find("/Words/") != std::string::npos ||
           key.rfind("Assets/Submodules/QDL_MM/Sprites/Pictures/", 0) == 0;
}

// The pictures of the open scenes that are drawn larger than they are (in canvas units of the
// 1920 x 1080 screen, scale included), each as "key: drawn w x h, picture w x h".
std::vector<std::string> ScaledUp() {
    std::vector<std::string> found;
    for (auto* image : FindObjectsOfType<Ui::Image>()) {
        const auto& sprite = image->sprite();
        if (!sprite || sprite->width <= 0 || sprite->height <= 0) continue;
        Ui::Rect r = Ui::WorldRect(image->transform());
        // A picture keeping its shape is drawn at the largest size its rect allows.
        float scale = std::min(r.width() / static_cast<float>(sprite->width), r.height() / static_cast<float>(sprite->height));
        if (!image->preserveAspect) scale = std::max(r.width() / static_cast<float>(sprite->width), r.height() / static_cast<float>(sprite->height));
        if (scale > 1.05f && !MadeElsewhere(sprite->key))
            found.push_back(sprite->key + ": drawn " + std::to_string(static_cast<int>(r.width())) + " x " +
                            std::to_string(static_cast<int>(r.height())) + ", picture " + std::to_string(sprite->width) + " x " +
                            std::to_string(sprite->height));
    }
    return found;
}

TEST_F(MediaWindow, ZovTalksInEveryGameWhileHerVoicePlays) {
    struct Case {
        const char* game;
        const char* scene;
        const char* figure;  // her picture
        const char* voice;   // the object of her voice
    } cases[] = {
        {"word-builder", "Assets/Submodules/QDL_WB/Scenes/Stage1_scene", "ZovBottomImage", "ZovBottomImage"},
        {"sounds-and-symbols", "SnSMainScene", "Zov", "Canvas"},
        {"sound-manipulation", "SMMainScene", "Zov", "ZovAudio"},
        {"mega-match", "MMMainScene", "Zov", "ZovAudio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        Open(c.scene);
        desktop_->Run(std::nullopt, 0.3);
        GameObject* figure = GameObject::Find(c.figure);
        for (const auto& picture : ScaledUp()) ADD_FAILURE() << "drawn larger than it is: " << picture;
        GameObject* voiceObject = GameObject::Find(c.voice);
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(voiceObject, nullptr);
        auto* animator = figure->GetComponent<Animator>();
        auto* voice = voiceObject->GetComponent<Media::AudioSource>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(voice, nullptr);
        // A line of hers, long enough to watch her speak it.
        voice->SetClip(std::make_shared<Assets::AudioClip>(Assets::AudioClip{"s1", 3}));
        voice->Play();
        desktop_->Run(std::nullopt, 0.1);  // frames run on real time
        // Three looks, a little apart: her frames follow one another.
        std::set<std::string> frames;
        std::vector<DesktopPicture> shots;
        for (int i = 1; i <= 3; ++i) {
            shots.push_back(Screenshot(std::string("zov-") + c.game + "-" + std::to_string(i)));
            frames.insert(animator->currentFrame());
            desktop_->Run(std::nullopt, 0.12);
        }
        const DesktopPicture& first = shots[0];
        int moved = std::max({Changed(shots[0], shots[1], *figure), Changed(shots[1], shots[2], *figure),
                              Changed(shots[0], shots[2], *figure)});
        EXPECT_GE(frames.size(), 2u) << "her frames follow one another while she speaks";
        for (const auto& frame : frames) EXPECT_NE(frame.find("Sprites/Zov/zov_"), std::string::npos) << frame;
        EXPECT_GT(moved, 100) << "she is seen to move";
        EXPECT_GT(Colours(first, *figure), 8) << "a drawn figure, not a flat box";
        desktop_.reset();
    }
}

TEST_F(MediaWindow, EveryPictureOfTheHubsScreensIsDrawnAtLeastAtItsSize) {
    for (const char* scene : {"LoginScene", "StageSelectScene", "Stage1LevelSelectScene", "Stage2LevelSelectScene", "GameSelectStage1",
                              "SoundSelectScene", "RewardScene", "GameEndScreen", "StickerBookScene", "LogoutScene", "SplashScene"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(Player().LoadScene(scene));
        Player().RunFrames(3);
        for (const auto& picture : ScaledUp()) ADD_FAILURE() << picture;
    }
}

TEST_F(MediaWindow, ATutorialFilmShowsChangingPictures) {
    Open("GameSelectStage1");
    auto& film = GameObject::Create("Film").AddComponent<Media::VideoPlayer>();
    film.SetClip(std::make_shared<Assets::VideoClip>(
        Assets::VideoClip{"Assets/Submodules/QDL_WB/Resources_moved/Videos/wordbuilding_tutorial1.mp4", 10}));
    film.Play();
    // The player keeps to real time here; the decoder runs beside it, so a few frames more let
    // the picture of the moment arrive.
    auto runUntil = [&](double seconds) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (film.time() < seconds && std::chrono::steady_clock::now() < limit) {
            desktop_->Run(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        desktop_->Run(std::nullopt, 0.2);
    };
    runUntil(0.5);
    DesktopPicture early = Screenshot("tutorial-film-1");
    runUntil(6);
    DesktopPicture later = Screenshot("tutorial-film-2");
    ASSERT_FALSE(early.rgba.empty());
    int changed = 0;
    for (int y = 0; y < early.height; y += 4)
        for (int x = 0; x < early.width; x += 4) {
            Color p = early.At(x, y), q = later.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f) ++changed;
        }
    EXPECT_GT(changed, 200) << "the film moves on: new pictures, not a still";
}

TEST_F(MediaWindow, TheGameMenusButtonsEachCarryAPicture) {
    Open("GameSelectStage1");
    DesktopPicture shot = Screenshot("game-menu");
    for (const char* button : {"WordBuilderButton", "SoundsAndSymbolsButton", "SoundManipulationButton", "MegaMatchWordsButton",
                               "HandWritingButton"}) {
        SCOPED_TRACE(button);
        GameObject* picture = GameObject::Find(std::string(button) + "/Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(Colours(shot, *picture), 12) << "a drawn picture tells the games apart";
    }
}

TEST_F(MediaWindow, TheMapsPiecesAreNeverCutByTheScreensEdgeAndLockedOnesAreGreyed) {
    Open("Stage1LevelSelectScene");
    desktop_->Run(std::nullopt, 0.3);
    GameObject* panel = GameObject::Find("MapPanel");
    ASSERT_NE(panel, nullptr);
    const float clamp = std::abs(panel->transform().localPosition().x);
    // At the map's start and scrolled to its other end, each piece lies wholly inside the
    // screen or wholly outside it.
    for (float x : {clamp, -clamp}) {
        SCOPED_TRACE(x);
        panel->transform().SetLocalPosition({x, 0, 0});
        desktop_->Run(2);
        DesktopPicture shot = Screenshot(x > 0 ? "map-stage1" : "map-stage1-scrolled");
        int inside = 0;
        for (auto* piece : panel->transform().Find("Images")->gameObject().children()) {
            auto* image = piece->GetComponent<Ui::Image>();
            if (!image || !image->enabled()) continue;
            Ui::Rect r = Ui::WorldRect(piece->transform());
            const bool in = r.xMin >= -0.5f && r.xMax <= static_cast<float>(shot.width) + 0.5f;
            const bool out = r.xMax <= 0.5f || r.xMin >= static_cast<float>(shot.width) - 0.5f;
            EXPECT_TRUE(in || out) << piece->name() << " from " << r.xMin << " to " << r.xMax;
            inside += in;
        }
        EXPECT_GT(inside, 0);
    }
    // A locked piece is grey: its drawn pixels carry almost no colour.
    DesktopPicture shot = desktop_->Capture();
    panel->transform().SetLocalPosition({clamp, 0, 0});
    desktop_->Run(2);
    shot = desktop_->Capture();
    GameObject* broken = GameObject::Find("BrokeHorse");
    ASSERT_NE(broken, nullptr);
    Ui::Rect r = Ui::WorldRect(broken->transform());
    int grey = 0, coloured = 0;
    const Color land = shot.At(static_cast<int>(r.xMin) + 2, shot.height - static_cast<int>(r.yMax) + 2);
    for (int y = shot.height - static_cast<int>(r.yMax); y < shot.height - static_cast<int>(r.yMin); ++y)
        for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x) {
            Color c = shot.At(x, y);
            if (std::abs(c.r - land.r) + std::abs(c.g - land.g) + std::abs(c.b - land.b) < 0.1f) continue;  // the land
            const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            (spread < 0.12f ? grey : coloured) += 1;
        }
    EXPECT_GT(grey, 4 * coloured) << "greyed, not drawn over";
}

TEST_F(MediaWindow, TheRewardSceneRevealsItsStickers) {
    Open("RewardScene");
    DesktopPicture start = Screenshot("reward-reveal-1");
    desktop_->Run(std::nullopt, 1.5);
    DesktopPicture revealed = Screenshot("reward-reveal-2");
    GameObject* sticker = GameObject::Find("Reward1");
    ASSERT_NE(sticker, nullptr);
    EXPECT_GT(Changed(start, revealed, *sticker), 100) << "the sticker is revealed, not there at once";
}

}  // namespace
