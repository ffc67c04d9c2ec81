/*
 * Runs the sound-coding step of a word: the learner names the kind of each sound in turn and its
 * marker goes into the matching box. Start splits the word's codes by clap and connects the
 * buttons, then Intro sets up the first code before any instructions are spoken. A press goes
 * through Answer to Judge, which fills the box and calls GetNextCorrectCode, or plays an error;
 * when the codes run out, spelling is started and the component destroys itself. The place in the
 * word is held twice, as curCode in the flat code string and as curClap, curBox and clapLength for
 * the boxes, and both must advance together. Buttons are given back by setting clearAll, which
 * Update acts on.
 */
#include "Submodules/QDL_WB/SoundCodingScript.h"

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/LowMemoryTrigger.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"

namespace Quendle::WordBuilder {

namespace {
// The pictures of the four buttons, at rest and pressed.
const char* const kPictures[] = {"wordbuildling_coding_button", "wordbuildling_coding_button_long",
                                 "wordbuildling_coding_button_smile", "wordbuildling_coding_button_standalone"};

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

SoundCodingScript::SoundCodingScript()
    : sound_path("Assets/" + GlobalData::superProjectString() + "Resources_moved/QDLSprites/Sounds/") {}

// Gives an empty name for a code outside 1 to 4, which FillSoundCode then rejects as invalid.
std::string SoundCodingScript::MarkerName(int code) {
    static const char* const names[] = {"Short", "Long", "Smile", "StandAlone"};
    return code >= 1 && code <= 4 ? names[code - 1] : "";
}

std::string SoundCodingScript::MistakeLine(int pressed, int expected) {
    static const char* const kinds[] = {"dot", "line", "smile", "standalone"};
    if (pressed < 1 || pressed > 4 || expected < 1 || expected > 4 || pressed == expected) return {};
    // The expected code's place among the three codes other than the pressed one.
    int place = expected < pressed ? expected : expected - 1;
    // With 3 pressed, an expected 4 moves down to place 3 and gives "smile_3", while an expected 1
    // stays at 1 and gives "smile_1".
    return Engine::Format("zov_reaction_coding_select {0}_{1}", kinds[pressed - 1], place);
}

int SoundCodingScript::CodesDone() const {
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    return bars ? bars->codesDone : 0;
}

// Counts the boxes in a clap's row, not its sounds: a split vowel, code 3, has one extra end box.
// "12" needs 2 boxes and "131" needs 4; a clap outside the word gives 0.
int SoundCodingScript::ClapLength(int clap) const {
    if (clap < 0 || clap >= static_cast<int>(soundCodesByClap.size())) return 0;
    const auto& group = soundCodesByClap[clap];
    return static_cast<int>(group.size()) + (group.find('3') != std::string::npos ? 1 : 0);
}

// Looks a box up by its exact path. The clap counts from 0 but the names count from 1, and length
// is the row's full box count, end box included. Clap 0, length 4, box 2 gives
// "ClapBar_1/SoundBoxes_4(Clone)/SoundBox_2". The result is null if a part of the path is not
// there.
SoundBoxSlotScript* SoundCodingScript::Box(int clap, int length, int box, bool smileEnd) const {
    auto* container = Engine::GameObject::Find("ClapBarContainer");
    if (!container) return nullptr;
    auto* found = container->transform().Find(Engine::Format("ClapBar_{0}/SoundBoxes_{1}(Clone)/SoundBox_{2}{3}",
                                                             clap + 1, length, box, smileEnd ? "_SmileEnd" : ""));
    return found ? found->gameObject().GetComponent<SoundBoxSlotScript>() : nullptr;
}

void SoundCodingScript::Start() {
    introPlayed = false;
    scoring = Engine::FindObjectOfType<ScoringScript>();
    FindZov(zov, zovAudio, zovAnim);
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    randomNum = Engine::Runtime::Current().random().RangeInclusive(1, 2);
    codeMistakeMade = false;
    if (auto* driver = wordImageScript.Get()) {
        words = driver->stage1_words;
        stage = driver->stage;
        sublevel = driver->subLevel;
    }
    // curBox starts at 0, before the first box, because GetNextCorrectCode advances it before a
    // sound is answered.
    curBox = curCode = curClap = correctCode = 0;
    const std::string sounding =
        sublevel >= 0 && sublevel < static_cast<int>(words.size()) ? words[sublevel].sounding : "";
    // "131,12" becomes the claps "131" and "12", and soundCodes becomes "13112".
    soundCodesByClap = Engine::Split(sounding, ',');
    soundCodes.clear();
    for (const auto& g : soundCodesByClap) soundCodes += g;
    // Needed before the first AdvanceBox: with a length of 0 the first step would jump straight to
    // the second clap.
    clapLength = ClapLength(0);
    // The listeners hold a reference that can turn null rather than a bare pointer, because this
    // component destroys itself after the last sound and a button may still be pressed later.
    Engine::Ref<SoundCodingScript> self(this);
    auto buttons = Buttons();
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = buttons[n - 1].Get())
            b->onClick.AddListener([self, n] {
                if (auto* s = self.Get()) s->Answer(n);
            });
    // The buttons stay locked until playIntro sets clearAll.
    disableBtns();
    StartRoutine(Intro());
}

void SoundCodingScript::disableBtns() {
    auto buttons = Buttons();
    for (int n = 1; n <= ButtonCount(); ++n)
        SetTakesPresses(buttons[n - 1].Get(), false);
}

// Carries out one clearAll request: the buttons take presses again and go back to their resting
// pictures. Routines only set the flag, so enabling and resetting the picture happen together in
// one place.
void SoundCodingScript::Update() {
    if (!clearAll) return;
    auto buttons = Buttons();
    for (int n = 1; n <= ButtonCount(); ++n)
        if (auto* b = buttons[n - 1].Get()) {
            SetTakesPresses(b, true);
            LoadPictureInto(b->image(), sound_path + kPictures[n - 1] + "_inactive.png", "button picture");
        }
    clearAll = false;
}

Engine::Routine SoundCodingScript::Intro() {
    // Waited for, so correctCode and the box position are set before the buttons can first be
    // pressed.
    co_await GetNextCorrectCode();
    StartRoutine(playIntro());
}

Engine::Routine SoundCodingScript::playIntro() {
    // Phase 3 makes the sound boxes highlight by activeSoundCode.
    if (auto* driver = wordImageScript.Get()) driver->phase = 3;
    if (JSONReader::PlaysFirstWordInstructions(JSONReader::SubLevel())) {
        disableBtns();
        if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(ZovController("zovAnim_codes"));
        // Started before the line because playAnimations stops this stopwatch and starts it again,
        // so the spoken instructions are not counted.
        if (auto* s = scoring.Get()) s->codingTimer.Start();
        std::string line = stage == 1 ? "zov_coding_say the sound"
                                      : (randomNum == 1 ? "zov_reaction_coding_instruction_1_select the correct"
                                                        : "zov_reaction_coding_instruction_2_add coding buttons");
        {
            auto call = playAnimations(line);
            co_await call;
        }
    } else if (auto* s = scoring.Get()) {
        s->codingTimer.Start();
    }
    clearAll = true;
    introPlayed = true;
}

// Moves to the next box, or to box 1 of the next clap after the last one. With a length of 2, box
// 2 of clap 0 is followed by box 1 of clap 1.
void SoundCodingScript::AdvanceBox() {
    if (curBox < clapLength) {
        ++curBox;
    } else {
        curBox = 1;
        ++curClap;
        clapLength = ClapLength(curClap);
    }
}

// Sets up the sound at curCode, or ends the activity when there is none left. It waits for Zov to
// finish speaking before moving the position or giving the buttons back.
Engine::Routine SoundCodingScript::GetNextCorrectCode() {
    auto* s = scoring.Get();
    if (curCode >= static_cast<int>(soundCodes.size())) {
        const int done = CodesDone();
        if (s && done >= 1 && done - 1 < static_cast<int>(s->perCodeTimer.size())) {
            s->perCodeTimer[done - 1].Stop();
            Engine::Log::Info("Time to complete that sound code: " + s->perCodeTimer[done - 1].Elapsed().ToString());
        }
        if (s) {
            s->codingTimer.Stop();
            Engine::Log::Info("Time taken to complete sound coding for word: " + s->codingTimer.Elapsed().ToString());
        }
        correctCode = 0;
        // Zov's controller is taken away and unused assets are cleared next, so a line still
        // playing must end first.
        auto speaking = WhileSpeaking(zovAudio);
        co_await speaking;
        if (auto* anim = zovAnim.Get()) anim->SetRuntimeAnimatorController(nullptr);
        LowMemoryTrigger::ClearUnusedAssets();
        if (auto* driver = wordImageScript.Get()) driver->StartWordBuilding();
        // Comes last: after the hand-over nothing in this routine may touch the component again.
        Engine::Destroy(this);
        co_return;
    }
    // Turns the digit character into its number: '3' becomes 3.
    correctCode = soundCodes[curCode] - '0';
    auto speaking = WhileSpeaking(zovAudio);
    co_await speaking;
    // Fetched again, since the scoring object may have gone during the wait.
    s = scoring.Get();
    // d is the stopwatch of the sound now starting and d - 1 that of the one just finished: with
    // two codes done, number 2 restarts and number 1 stops.
    const int d = CodesDone();
    if (s && d < static_cast<int>(s->perCodeTimer.size())) s->perCodeTimer[d].Restart();
    if (s && d > 0 && d - 1 < static_cast<int>(s->perCodeTimer.size()) && s->perCodeTimer[d - 1].IsRunning()) {
        s->perCodeTimer[d - 1].Stop();
        Engine::Log::Info("Time to complete that sound code: " + s->perCodeTimer[d - 1].Elapsed().ToString());
    }
    // Still false on the first call from Intro, so the buttons wait for the instructions; for
    // later sounds this gives them back.
    if (introPlayed) clearAll = true;
    ++curCode;
    AdvanceBox();
    // The box after a split vowel is coded next; its end box, one further on, is passed over.
    if (incCurBoxForSmile2) {
        // In "131" the split vowel is box 2. The next call moves to box 3 and sets the first flag;
        // the call after that moves to box 4, the end box, then steps again to box 1 of the next
        // clap and clears both flags.
        if (incCurBoxForSmile1) {
            AdvanceBox();
            incCurBoxForSmile1 = incCurBoxForSmile2 = false;
        } else {
            incCurBoxForSmile1 = true;
        }
    }
    clapLength = ClapLength(curClap);
    activateNextSoundCodeBox();
}

// Clears the turn on coded boxes on the way and gives it to the first one without a code. The end
// box of a split vowel is passed over because Judge has already set its codePlaced.
void SoundCodingScript::activateNextSoundCodeBox() {
    auto* container = Engine::GameObject::Find("ClapBarContainer");
    if (!container) return;
    for (auto* bar : container->children()) {
        if (!Has(bar->name(), "ClapBar")) continue;
        for (auto* row : bar->children()) {
            if (!Has(row->name(), "SoundBoxes_")) continue;
            for (auto* box : row->children()) {
                auto* slot = box->GetComponent<SoundBoxSlotScript>();
                if (!slot) continue;
                if (slot->codePlaced) {
                    slot->activeSoundCode = false;
                    continue;
                }
                slot->activeSoundCode = true;
                return;
            }
        }
    }
}

void SoundCodingScript::Answer(int code) {
    // Stage 1 has a single button, so only code 1 is accepted there.
    if (code < 1 || code > ButtonCount() || judging_) return;
    // One press at a time: a second tap while the first is judged would code one sound twice.
    judging_ = true;
    disableBtns();
    StartRoutine(Judge(code));
}

// Shows the button pressed, then compares it with correctCode. A right answer fills the box and
// moves on; the first wrong one gets just a sound, later ones a line of Zov's.
Engine::Routine SoundCodingScript::Judge(int code) {
    {
        auto* b = Buttons()[code - 1].Get();
        auto call = ShowPicture(b ? b->image() : nullptr, sound_path + kPictures[code - 1] + "_active.png", "button picture");
        co_await call;
    }
    // Drops any pending request for the buttons, so they stay locked until the answer has been
    // dealt with.
    clearAll = false;
    if (code == correctCode) {
        disableBtns();
        auto* box = Box(curClap, clapLength, curBox);
        // Set before the marker loads, so the turn moves on even if the marker cannot be shown.
        if (box) box->codePlaced = true;
        if (code == 3) {
            // A split vowel in box 2 of a row of 4 also codes "SoundBox_4_SmileEnd", two boxes
            // further on.
            if (auto* end = Box(curClap, clapLength, curBox + 2, true)) end->codePlaced = true;
            incCurBoxForSmile2 = true;
        }
        {
            auto call =
                FillSoundCode(MarkerName(code), box ? Engine::Ref<Engine::GameObject>(&box->gameObject()) : nullptr);
            co_await call;
        }
        if (auto* driver = wordImageScript.Get()) {
            auto call = driver->playSuccessOrErrorSound("success");
            co_await call;
        }
        resetMistakes();
        // Cleared before the next code is set up, because that call gives the buttons back, or
        // destroys this component after the last sound.
        judging_ = false;
        co_await GetNextCorrectCode();
        co_return;
    }
    judging_ = false;
    // curCode has already moved past the sound being judged, so it serves here as its number
    // counted from 1.
    if (auto* s = scoring.Get()) s->incNumCodeMistakes(curCode);
    if (!codeMistakeMade) {
        codeMistakeMade = true;
        if (auto* driver = wordImageScript.Get()) {
            auto call = driver->playSuccessOrErrorSound("error");
            co_await call;
        }
        clearAll = true;
        co_return;
    }
    std::string line = MistakeLine(code, correctCode);
    // No line fits, so playAnimations does not run and the buttons have to be given back here.
    if (line.empty()) {
        Engine::Log::Info("Mistakes were made");
        clearAll = true;
    } else {
        {
            auto call = playAnimations(line);
            co_await call;
        }
    }
}

// Loads the marker and hangs it on the box. The box comes as a reference that can turn null, since
// it may go while the marker loads.
Engine::Routine SoundCodingScript::FillSoundCode(std::string sound, Engine::Ref<Engine::GameObject> parentSoundBox) {
    clapLength = ClapLength(curClap);
    if (curBox < 1 || curBox > clapLength ||
        (sound != "Short" && sound != "Long" && sound != "StandAlone" && sound != "Smile")) {
        Engine::Log::Info("Invalid sound!");
        co_return;
    }
    // The Smile marker sits 125 to the right and 25 lower than the others.
    const Engine::Vector3 offset = sound == "Smile" ? Engine::Vector3{125, -140, 0} : Engine::Vector3{0, -115, 0};
    std::string key = PrefabKey("SoundCode_" + sound);
    auto load = Engine::Assets::Store::Instance().LoadTemplate(key);
    auto loaded = Engine::Completion(load);
    co_await loaded;
    if (!load->Succeeded()) {
        WarnMissing(key, "code marker");
        co_return;
    }
    auto* box = parentSoundBox.Get();
    if (!box) {
        // The box went while the marker loaded: the marker goes to the next box position.
        int nextBox = curBox + 1, nextClap = curClap;
        if (nextBox > clapLength) nextBox = 1, ++nextClap;
        auto* next = Box(nextClap, ClapLength(nextClap), nextBox);
        if (!next) co_return;
        next->codePlaced = true;
        box = &next->gameObject();
    }
    Engine::Log::Info(box->name());
    if (auto* marker = Engine::Instantiate(key, box, false)) marker->transform().SetLocalPosition(offset);
}

Engine::Routine SoundCodingScript::playAnimations(std::string path1) {
    auto tutorial = WhileTutorial(wordImageScript);
    co_await tutorial;
    // Stops or starts the same three stopwatches, so listening to Zov does not count as the
    // learner's time.
    auto timers = [this](bool start) {
        auto* s = scoring.Get();
        if (!s) return;
        const int d = CodesDone();
        auto toggle = [start](Engine::Stopwatch& w) { start ? w.Start() : w.Stop(); };
        toggle(s->subLevelTimer);
        toggle(s->codingTimer);
        if (d >= 0 && d < static_cast<int>(s->perCodeTimer.size())) toggle(s->perCodeTimer[d]);
    };
    timers(false);
    disableBtns();
    HushZov(zovAudio, zovAnim);
    {
        auto call = PlayClip(zovAudio, ZovLineKey(path1), "line of Zov's");
        co_await call;
    }
    timers(true);
    clearAll = true;
}

}  // namespace Quendle::WordBuilder
