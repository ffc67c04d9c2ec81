// Spelling in the desktop window, on a private Xvfb: a key dragged with the mouse through the
// window's own event queue (press, moves, release at window pixels, the window's scaling
// included) follows the pointer and fills the active box, as a drag by the pointer does headless;
// a key let go away from every box goes back and counts nothing. Screenshots are saved beside
// the test program (screenshots/) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <numeric>

#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/tests/TestWindow.h"
#include "engine/backend/tests/VirtualDisplay.h"
#include "engine/ui/Raycast.h"

using namespace WordBuilderTests;

namespace {

class WindowTest : public PlayTest {
protected:
    void SetUp() override {
        if (!DesktopTests::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X server could be started";
    }
    void Open() {
        desktop_ = std::make_unique<Engine::DesktopPlayer>(Player(), DesktopTests::TestWindowConfig());
        ASSERT_TRUE(desktop_->IsOpen()) << desktop_->error();
        desktop_->Run(3);
    }
    void TearDown() override { desktop_.reset(); }

    void Screenshot(const std::string& name) { DesktopTests::Screenshot(*desktop_, QUENDLE_SCREENSHOT_DIR, name); }
    // Stage 1, level 1, its tutorials seen, up to the first word's spelling: the path of the
    // key of the word's first sound, in reach.
    void ReachSpelling(std::string& key) {
        SignIn(1, 1, 1);
        for (const char* seen : {"tutorial0", "tutorial1", "tutorial2", "tutorial3"}) Prefs().SetInt(seen, 1);
        OpenWordScene();
        CountAndCode();
        ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
        const auto* word = Quendle::WordBuilder::JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        key = ReachKey(word->word_building[0]);
    }
    static Engine::Vector2 CentreOf(const std::string& path) {
        auto* o = Engine::GameObject::Find(path);
        return o ? Engine::Ui::ScreenCenter(*o) : Engine::Vector2{};
    }
    // The screen distance from the point to the nearest object of that name (a key and its drag
    // copy share the key's name); -1 when there is none.
    static float NearestNamed(const std::string& name, Engine::Vector2 at) {
        float nearest = -1;
        Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
            if (o.name() == name && o.activeInHierarchy()) {
                float d = Engine::Vector2::Distance(Engine::Ui::ScreenCenter(o), at);
                if (nearest < 0 || d < nearest) nearest = d;
            }
            return true;
        }, false);
        return nearest;
    }

    // The left button pressed on `from`, the mouse moved to `to` in eight moves, one window
    // frame each; `whileHeld` runs with the button still down; then released at `to`.
    void MouseDrag(Engine::Vector2 from, Engine::Vector2 to, const std::function<void()>& whileHeld = {}) {
        using Mouse = Engine::DesktopPlayer::Mouse;
        desktop_->PushMouse(Mouse::Press, desktop_->WindowPoint(from));
        desktop_->RunFrame();
        for (int i = 1; i <= 8; ++i) {
            desktop_->PushMouse(Mouse::Move, desktop_->WindowPoint(Engine::Vector2::Lerp(from, to, static_cast<float>(i) / 8)));
            desktop_->RunFrame();
        }
        if (whileHeld) whileHeld();
        desktop_->PushMouse(Mouse::Release, desktop_->WindowPoint(to));
        desktop_->Run(3);
    }

    static int SpellingMistakes() {
        const auto& counted = Scoring()->numSpellMistakes;
        return std::accumulate(counted.begin(), counted.end(), 0);
    }

    std::unique_ptr<Engine::DesktopPlayer> desktop_;
};

TEST_F(WindowTest, AKeyDraggedWithTheMouseFollowsItAndFillsTheActiveBox) {
    std::string key;
    ASSERT_NO_FATAL_FAILURE(ReachSpelling(key));
    const std::string box = ActiveBoxPath();
    ASSERT_FALSE(box.empty());
    ASSERT_NO_FATAL_FAILURE(Open());
    Screenshot("wb-window-spelling");

    // Let go on the empty right of the screen, away from every box: the key goes back.
    const Engine::Vector2 keyAt = CentreOf(key);
    const Engine::Vector2 middle = CentreOf("Canvas");
    const Engine::Vector2 away{middle.x * 1.75f, middle.y};
    MouseDrag(keyAt, away, [&] {
        EXPECT_LT(NearestNamed(key, away), 3.0f) << "the dragged key stays under the pointer";
        Screenshot("wb-window-dragging");
    });
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20));
    EXPECT_EQ(Bars()->soundsDone, 0);
    EXPECT_EQ(SpellingMistakes(), 0);
    EXPECT_LT(NearestNamed(key, keyAt), 3.0f) << "the key is back on the keyboard";

    // Onto the active box: it takes the key and the next box is the active one.
    MouseDrag(CentreOf(key), CentreOf(box));
    ASSERT_TRUE(Player().RunUntil([] { return Bars()->soundsDone == 1; }, 5)) << log_.Dump();
    EXPECT_EQ(SpellingMistakes(), 0);
    EXPECT_NE(ActiveBoxPath(), box);
    desktop_->Run(3);
    Screenshot("wb-window-filled");
}

TEST_F(WindowTest, AnOpenVowelLayoutLeavesTheConsonantKeyboardUncovered) {
    UseSunshineLevel();
    OpenWordScene();
    Press("ClapButton_2");
    CountAndCode();
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    for (int n = 0; n < 4; ++n) SpellNext();  // s u n sh: the split vowel i-e is next, on the long tab
    const std::string key = ReachKey("i-e");
    ASSERT_TRUE(Engine::GameObject::Find(key)) << "the long layout is open";
    ASSERT_NO_FATAL_FAILURE(Open());
    Screenshot("wb-window-vowel-layout-open");
    // Every consonant key is the top-most object at its centre, and so are the tabs.
    auto* keyboard = Engine::FindObjectOfType<Quendle::WordBuilder::ConsonantKeyboardScript>();
    ASSERT_NE(keyboard, nullptr);
    int keys = 0;
    for (auto* k : keyboard->gameObject().children()) {
        auto names = Input().RaycastNames(Engine::Ui::ScreenCenter(*k));
        ASSERT_FALSE(names.empty()) << k->name();
        EXPECT_TRUE(names.front() == k->name() || names.front() == "Text") << k->name() << " is under " << names.front();
        ++keys;
    }
    EXPECT_GT(keys, 0);
    for (const char* tab : {"ShortTab", "LongTab", "ExtraTab"}) {
        auto names = Input().RaycastNames(CentreOf(tab));
        ASSERT_FALSE(names.empty()) << tab;
        EXPECT_TRUE(names.front() == tab || names.front() == "Text") << tab << " is under " << names.front();
    }
    // And the layout's own key is reachable where it is drawn.
    auto names = Input().RaycastNames(CentreOf(key));
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(names.front() == key || names.front() == "Text") << key << " is under " << names.front();
}

TEST_F(WindowTest, AKeyPressedMovedAndLetGoInOneFrameLeavesNoCopyBehind) {
    std::string key;
    ASSERT_NO_FATAL_FAILURE(ReachSpelling(key));
    ASSERT_NO_FATAL_FAILURE(Open());
    const Engine::Vector2 keyAt = CentreOf(key);
    const Engine::Vector2 middle = CentreOf("Canvas");
    using Mouse = Engine::DesktopPlayer::Mouse;
    // A flick: the whole gesture reaches the window between two frames.
    desktop_->PushMouse(Mouse::Press, desktop_->WindowPoint(keyAt));
    desktop_->PushMouse(Mouse::Move, desktop_->WindowPoint({middle.x * 1.5f, middle.y}));
    desktop_->PushMouse(Mouse::Release, desktop_->WindowPoint({middle.x * 1.5f, middle.y}));
    desktop_->Run(10);
    Screenshot("wb-window-flicked-key");
    int named = 0;
    Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
        named += o.name() == key && o.activeInHierarchy();
        return true;
    }, false);
    EXPECT_EQ(named, 1) << "only the key itself, no copy left over it";
    EXPECT_LT(NearestNamed(key, keyAt), 3.0f) << "the key is back in its place";
    EXPECT_EQ(Bars()->soundsDone, 0);
    // The key still drags as before.
    const std::string box = ActiveBoxPath();
    MouseDrag(CentreOf(key), CentreOf(box));
    ASSERT_TRUE(Player().RunUntil([] { return Bars()->soundsDone == 1; }, 5)) << log_.Dump();
}

// While Zov reacts to a wrong key the keys take no press, and the window shows it: each key is
// drawn fainter than once she is done.
TEST_F(WindowTest, KeysThatTakeNoPressWhileZovReactsAreDrawnFaded) {
    UseSunshineLevel();
    OpenWordScene();
    Press("ClapButton_2");
    CountAndCode();
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
    auto* keyboard = Engine::FindObjectOfType<Quendle::WordBuilder::ConsonantKeyboardScript>();
    ASSERT_NE(keyboard, nullptr);
    std::vector<Engine::GameObject*> keys;
    std::string wrong;
    for (auto* k : keyboard->gameObject().children()) {
        auto info = Engine::Split(k->name(), '_');
        if (info.size() != 3 || info[2] == "inactive") continue;
        keys.push_back(k);
        if (info[2] != "s" && wrong.empty()) wrong = k->name();
    }
    ASSERT_FALSE(wrong.empty());
    DragKey(wrong, ActiveBoxPath());
    ASSERT_TRUE(Bars()->CountedBoxes()[0]->activeAnimation) << "Zov reacts to the wrong key";

    // A point of each key's face away from its label, in the capture's pixels (top-left origin).
    auto faces = [&](const Engine::DesktopPicture& picture) {
        std::vector<Engine::Color> colours;
        for (auto* k : keys) {
            auto rect = Engine::Ui::WorldRect(k->transform());
            const float x = rect.xMin + rect.width() * 0.12f, y = rect.yMin + rect.height() * 0.12f;
            colours.push_back(picture.At(static_cast<int>(x), picture.height - 1 - static_cast<int>(y)));
        }
        return colours;
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    Screenshot("wb-window-keys-off-while-zov-reacts");
    const auto off = faces(desktop_->Capture());
    ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 10)) << log_.Dump();
    desktop_->Run(2);
    Screenshot("wb-window-keys-on");
    const auto on = faces(desktop_->Capture());
    ASSERT_EQ(off.size(), on.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float difference = std::abs(off[i].r - on[i].r) + std::abs(off[i].g - on[i].g) + std::abs(off[i].b - on[i].b);
        EXPECT_GT(difference, 0.15f) << keys[i]->name() << " looks the same off and on";
    }
}

}  // namespace
