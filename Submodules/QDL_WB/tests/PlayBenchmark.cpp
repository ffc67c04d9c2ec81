// Frames of the word scene: in the middle of a word (the clap bars laid out, the activity
// waiting for the learner, a celebration playing over it), and during a drag in the spelling
// phase with the vowel layout open.
#include <benchmark/benchmark.h>

#include <string>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/ConsonantKeyboardScript.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDriver.h"
#include "engine/ui/Raycast.h"

namespace {

using Quendle::WordBuilder::JSONReader;

// A stage-1 learner in the word scene of the sample content's first level.
class Session {
public:
    // The order matters: the data folder is switched to the temporary one before the preferences
    // are reset and filled, the scenes are registered before one is loaded, and the user's stage
    // and level are set before the word scene opens. The input driver comes last because it works
    // on the player.
    Session() : temp_("qdl-wb-bench") {
        Engine::Log::SetStderrEnabled(false);
        Engine::Store::DataFolder::SetCurrent(temp_.Path() / "data");
        Engine::Store::Preferences::ResetInstance();
        Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
        Engine::Store::Preferences::Instance().SetInt("tutorial0", 1);
        player_ = std::make_unique<Engine::HeadlessPlayer>(Engine::PlayerConfig{.contentRoot = QuendleTest::ContentRoot()});
        Engine::Media::UseHeadless();
        Quendle::WordBuilder::RegisterScenes();
        auto& user = Quendle::Container::User::Instance();
        user.Username = "amy";
        user.Stage = user.ActiveStage = 1;
        user.CurrentLevel = 1;
        player_->LoadScene("Stage1_scene");
        input_ = std::make_unique<Engine::Ui::InputDriver>(*player_);
    }
    // The input driver refers to the player, so it goes first, and the player goes before the
    // shared state its scene may use is reset. The temporary folder is a member and is removed
    // only after this body has run.
    ~Session() {
        input_.reset();
        player_.reset();
        JSONReader::ResetForTests();
        Quendle::WordBuilder::GlobalData::ResetForTests();
        Quendle::Container::User::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
        Engine::Store::DataFolder::ResetCurrent();
    }
    Engine::HeadlessPlayer& player() { return *player_; }
    Engine::Ui::InputDriver& input() { return *input_; }

    bool Until(const std::function<bool()>& done) { return player_->RunUntil(done, 30); }
    // Waits until the button exists and takes input, then clicks it. When the wait runs out, the
    // click is skipped and the result is false.
    bool Press(const std::string& name) {
        return Until([&] {
            auto* o = Engine::GameObject::Find(name);
            auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
            return b && b->IsInteractable();
        }) && input_->Click(name);
    }
    // Tells whether a key can be dragged now: the keyboard is filled, the driver's audio is silent
    // and no sound box is animating. A missing keyboard or driver counts as not free, so a wait on
    // this also covers the time before they are built.
    static bool KeysFree() {
        auto* keyboard = Engine::FindObjectOfType<Quendle::WordBuilder::ConsonantKeyboardScript>();
        auto* driver = Engine::FindObjectOfType<Quendle::WordBuilder::WordImageScript>();
        if (!keyboard || !keyboard->filled || !driver || (driver->zovAudio && driver->zovAudio->isPlaying())) return false;
        for (auto* box : Engine::FindObjectsOfType<Quendle::WordBuilder::SoundBoxSlotScript>())
            if (box->activeAnimation) return false;
        return true;
    }

private:
    QuendleTest::TempFolder temp_;
    std::unique_ptr<Engine::HeadlessPlayer> player_;
    std::unique_ptr<Engine::Ui::InputDriver> input_;
};

void FrameMidWord(benchmark::State& state) {
    Session session;
    bool ready = session.Until([] {
        auto* driver = Engine::FindObjectOfType<Quendle::WordBuilder::WordImageScript>();
        return driver && driver->ready && Engine::GameObject::Find("ClapBar_1") && Engine::GameObject::Find("SoundOptions(Clone)");
    });
    // This does not leave the function; the skipped state makes the timed loop below run no
    // iterations.
    if (!ready) state.SkipWithError("the word scene did not set up (set QUENDLE_SOURCE_DIR)");
    Engine::Instantiate("Stage1_Explosion_1", Engine::Vector3{25, -4, 2}, 0);
    // One frame runs untimed so that the first frame of the new celebration is not measured.
    session.player().RunFrame();
    for (auto _ : state) session.player().RunFrame();
}

void FrameDuringDrag(benchmark::State& state) {
    Session session;
    bool ok = session.Until([] {
        auto* driver = Engine::FindObjectOfType<Quendle::WordBuilder::WordImageScript>();
        return driver && driver->ready;
    });
    const auto* word = JSONReader::CurrentWord();
    // Two sounds are needed: the first is spelled to reach the drag, and the second is the vowel
    // that is held.
    ok = ok && word && word->word_building.size() >= 2;
    // Count and code the word, spell its first sound, and open the vowel layout for the second.
    if (ok) ok = session.Press(Engine::Format("SoundButton_{0}", static_cast<int>(word->sounding.size())));
    // After a failed step the string is empty and nothing is pressed. Subtracting '0' turns the
    // digit character into the button's number, so '2' presses SoundCode_2.
    for (char code : ok ? word->SoundCodes() : std::string()) ok = ok && session.Press(Engine::Format("SoundCode_{0}", code - '0'));
    const std::string row = Engine::Format("ClapBarContainer/ClapBar_1/SoundBoxes_{0}(Clone)", static_cast<int>(word->sounding.size()));
    // The object name of a key includes its group, so the group is looked up by the key's code: s
    // in group 6 is Key_6_s. The name stays empty when no consonant matches, and the next step
    // then fails.
    std::string first;
    for (const auto& c : JSONReader::Consonants())
        if (ok && c.key == word->word_building[0]) first = Engine::Format("Key_{0}_{1}", c.group, c.key);
    ok = ok && !first.empty() && session.Until([] { return Session::KeysFree(); }) && session.input().Drag(first, row + "/SoundBox_1");
    // The keys must be free again after the drop before the tab is pressed, as the drop can start
    // a sound or an animation.
    ok = ok && session.Until([] { return Session::KeysFree(); }) && session.Press("ShortTab");
    std::string vowel;
    for (const auto& v : JSONReader::Vowels())
        if (ok && v.key == word->word_building[1]) vowel = Engine::Format("Key_{0}_{1}", v.group, v.key);
    // The vowel's key can be found only once its layout has been built, so its object is awaited
    // before it is used.
    ok = ok && !vowel.empty() && session.Until([&] { return Engine::GameObject::Find(vowel) != nullptr; });
    if (!ok) {
        state.SkipWithError("could not reach the spelling phase (set QUENDLE_SOURCE_DIR)");
        return;
    }
    // The vowel key is held and moved, one small step a frame.
    auto at = Engine::Ui::ScreenCenter(*Engine::GameObject::Find(vowel));
    // The pointer goes down once and is not released, so every timed frame belongs to the same
    // drag.
    session.input().Down(at);
    session.player().RunFrame();
    float step = 1;
    for (auto _ : state) {
        // The pointer swings between two points and never drifts, however many iterations run.
        // From a start of (0, 0) it moves to (1, 12), then to (0, 12), then to (1, 12) again,
        // because the step changes sign and the 12 is taken off after each frame.
        at = at + Engine::Vector2{step, 12};
        step = -step;
        session.input().Move(at);
        session.player().RunFrame();
        at = at - Engine::Vector2{0, 12};
    }
}

}  // namespace

BENCHMARK(FrameMidWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameDuringDrag)->Unit(benchmark::kMicrosecond);
