/*
 * Builds the level's reels cell by cell and keeps what they show in step with the current turn.
 * Start loads the word pair first, then SetupTickerSlots makes the strips, rests each reel on the
 * start word, plays the intro and only then lets the reels turn. Two parallel lists carry the
 * state: startingPos[i] is the start cell of the reel in slots[i], which is reel i + 1. A split
 * vowel spans reel n and reel n + 2 by relabelling their cells, and smile, smileCode and
 * smileSlotNum describe the one now shown.
 */
#include "Submodules/QDL_SM/TickerScript.h"

#include <functional>

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "Submodules/QDL_SM/SlotScript.h"
#include "_PROJECT/User.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundManipulation {

using Engine::Assets::Store;

namespace {
// The module prefix without starting the module's settings, which read the signed-in user:
// templates are registered before anyone signs in.
std::string Prefix() { return GlobalData::GetSuperProjectString(GlobalData::CheckInSuperProject()); }
}  // namespace

// With 3 reels the key ends in "Ticker3". The prefix is joined without a separator, here and in
// the two keys below.
std::string TickerTemplateKey(int reels) {
    return Engine::Format("Assets/{0}Addressable_Resources/Prefabs/Ticker{1}", Prefix(), reels);
}
std::string SoundBoxTemplateKey() { return "Assets/" + Prefix() + "Addressable_Resources/Prefabs/SoundBox"; }
std::string CellFontKey() { return "Assets/" + Prefix() + "Fonts/QDL_Both_SDF"; }

namespace {

// Searches depth first and returns the first match, so a name used twice below the root gives the
// earlier branch. The root itself is not tested, and an object marked for destruction is skipped
// with everything under it.
Engine::GameObject* FindBelow(Engine::GameObject& root, const std::string& name) {
    for (auto* child : root.children()) {
        if (child->IsMarkedForDestroy()) continue;
        if (child->name() == name) return child;
        if (auto* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

void SetLabel(Engine::GameObject& cell, const std::string& letters) {
    if (auto* label = cell.GetComponentInChildren<Engine::Ui::Text>(true)) label->SetText(letters);
}

}  // namespace

void TickerScript::Start() {
    playingAudio = false;
    tickerLoaded = false;
    Engine::Log::Info(Engine::Format("Start -> {0}", GlobalData::Question()));
    const auto& user = Container::User::Instance();
    stage = user.Stage;
    level = user.CurrentLevel;
    mainSceneScript = Engine::FindObjectOfType<MainSceneScript>();
    progressBarContainer = Engine::FindObjectOfType<ProgressBarContainer>(true);
    scoringScript = Engine::FindObjectOfType<SaveScoreScript>();
    // Labels name their font by key; until the face is there they draw in the default one.
    font = CellFontKey();
    // The pair comes first: the reels are built to rest on the start word's codes.
    loadWords();
    // Building waits on cell loading, and the lines below do not wait for it. They therefore take
    // the number of reels from the level's options, since `slots` may still be empty or half
    // filled.
    StartRoutine(SetupTickerSlots());
    CheckSlots();
    if (auto* keeper = scoringScript.Get()) keeper->InitializeQuestion(GlobalData::Question(), GetNumberOfSlots());
    if (auto* main = mainSceneScript.Get()) reset = main->reset;
    if (auto* button = reset.Get()) Engine::Ui::Bind(button->onClick, *this, &TickerScript::ResetOnClick);
}

// ---------------------------------------------------------------- the reels

int TickerScript::GetNumberOfSlots() const { return static_cast<int>(JSONReader::SoundCodes().size()); }

bool TickerScript::IsVowel(const std::string& letter) { return SoundManipulation::IsVowel(letter); }

// A random source takes part, so two calls with the same codes need not give the same strip.
// SetupTickerSlots calls this once per reel and works from that one result.
std::vector<std::string> TickerScript::generateSlotArray(std::vector<std::string> slotCodes) {
    return FillReel(std::move(slotCodes), JSONReader::ActiveSounds(), Engine::Runtime::Current().random());
}

// Gives null for 0, for negative numbers, for a reel not built yet and for one whose object is
// gone, so callers test the result after every wait.
SlotScript* TickerScript::Slot(int reelNumber) const {
    if (reelNumber < 1 || static_cast<std::size_t>(reelNumber) > slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(reelNumber - 1)].Get();
}

// A record whose key is "empty" means the lookup failed, unless "empty" was the code asked for.
// The insert reports true only the first time, which limits the warning to one per code.
std::string TickerScript::LettersOf(const std::string& code) {
    JsonSound record = JSONReader::GetKeyFromCode(code);
    if (record.key == "empty" && code != "empty" && warnedCodes_.insert(code).second)
        Engine::Log::Warning("The code \"" + code + "\" is not in the sounds document: it reads as an empty cell");
    return record.character;
}

// The new cell is handed back through soundOption. On failure soundOption is left untouched, so
// the caller clears it before the call and tests it afterwards.
Engine::Routine TickerScript::LoadPrefab(std::string path, Engine::Ref<Engine::GameObject> parent, Engine::Vector3 vect) {
    // The cell template is loaded once; every later cell is made from it at once.
    if (!cellTemplate_ || cellTemplate_->Key() != path) {
        cellTemplate_ = Store::Instance().LoadTemplate(path);
        co_await Engine::Completion(cellTemplate_);
    }
    if (!cellTemplate_->Succeeded()) co_return;
    Engine::GameObject* cell = Engine::Instantiate(path, vect, 0);
    if (!cell) co_return;
    cell->SetParent(parent.Get(), false);
    // The position is set again after parenting so that it counts from the strip's own origin.
    cell->transform().SetLocalPosition(vect);
    soundOption = cell;
}

// A missing reel or a cell that cannot be made ends the routine early: tickerLoaded stays false,
// no intro plays and the reels are not switched on.
Engine::Routine TickerScript::SetupTickerSlots() {
    startingPos.clear();
    slots.clear();
    const int reels = GetNumberOfSlots();
    for (int i = 1; i <= reels; ++i) {
        Engine::GameObject* reel = FindBelow(gameObject(), Engine::Format("Slot{0}", i));
        // The moving strip is the first child of "Slot{i}", and that child must carry the
        // SlotScript.
        Engine::GameObject* content = reel && !reel->children().empty() ? reel->children().front() : nullptr;
        SlotScript* slot = content ? content->GetComponent<SlotScript>() : nullptr;
        if (!slot) {
            Engine::Log::Error(Engine::Format("The ticker has no reel {0}", i));
            co_return;
        }
        slots.emplace_back(slot);
        Engine::Ref<Engine::GameObject> strip(content);
        const auto codes = generateSlotArray(JSONReader::SoundCodes()[static_cast<std::size_t>(i - 1)].slot_codes);
        const int count = static_cast<int>(codes.size());

        std::vector<JsonSound> sounds;
        for (int k = 0; k < count + 3; ++k) {
            // The first three cells again after the last, so the reel wraps round seamlessly.
            const bool copy = k >= count;
            if (!copy) {
                // Called only for its warning about an unknown code; the full record is fetched on
                // the next line because the cell's name needs the key too.
                LettersOf(codes[static_cast<std::size_t>(k)]);
                sounds.push_back(JSONReader::GetKeyFromCode(codes[static_cast<std::size_t>(k)]));
            }
            // With 5 codes, cells 5, 6 and 7 repeat 0, 1 and 2. The modulo keeps a short reel in
            // range: with 2 codes the copies are 0, 1 and 0.
            const JsonSound& sound = sounds[static_cast<std::size_t>(copy ? (k - count) % count : k)];
            // Without this a failed load would leave the previous cell here and it would be
            // relabelled as the new one.
            soundOption.Reset();
            Engine::Routine made = LoadPrefab(SoundBoxTemplateKey(), strip, {0, -SlotScript::kPitch * static_cast<float>(k), 0});
            co_await made;
            auto* cell = soundOption.Get();
            if (!cell) {
                Engine::Log::Error("The reels' cells could not be made from " + SoundBoxTemplateKey());
                co_return;
            }
            if (auto* label = cell->GetComponentInChildren<Engine::Ui::Text>(true)) {
                label->font = font;
                label->SetText(sound.character);
            }
            // The name stores the cell's code, and Relabel reads it back from there. A key "sh"
            // gives "SoundBox_sh", and its copy "SoundBox_sh_1".
            cell->SetName("SoundBox_" + sound.key + (copy ? "_1" : ""));
        }

        // The reel starts on the first cell with the start word's letters; on cell 0's copy
        // when that is cell 0.
        const std::string wanted =
            static_cast<std::size_t>(i) <= startingSounds.size() ? LettersOf(startingSounds[static_cast<std::size_t>(i - 1)]) : "";
        // The match is on letters, not codes, so a different code with the same letters also
        // serves as the start cell.
        int start = -1;
        for (int k = 0; k < count && start < 0; ++k)
            if (sounds[static_cast<std::size_t>(k)].character == wanted) start = k;
        if (start < 0) {
            Engine::Log::Warning(Engine::Format("Reel {0} offers no \"{1}\" for the start word; it starts on its first cell",
                                                i, wanted));
            start = 0;
        }
        if (start == 0) start = count;
        startingPos.push_back(start);
        if (auto* s = slots.back().Get()) s->RestOn(start);
    }

    tickerLoaded = true;
    if (auto* c = canvas.Get()) c->overrideSorting = false;
    co_await playIntro();
    if (auto* keeper = scoringScript.Get()) keeper->StartTimer();
    SetReelsActive(true);
    if (auto* button = reset.Get()) button->SetEnabled(true);
}

// Only inner reels up to number 4 are examined: 3 reels test reel 2, 5 reels test 2, 3 and 4, and
// 2 reels test none. The first code of a reel's options decides for the whole reel. The array is
// indexed by reel number.
void TickerScript::CheckSlots() {
    const auto& options = JSONReader::SoundCodes();
    const int reels = static_cast<int>(options.size());
    bool vowel[5] = {};
    for (int r = 2; r <= reels - 1 && r <= 4; ++r) {
        const auto& codes = options[static_cast<std::size_t>(r - 1)].slot_codes;
        vowel[r] = !codes.empty() && IsVowel(codes.front());
    }
    if (auto* keeper = scoringScript.Get()) keeper->SetVowelSlots(vowel[2], vowel[3], vowel[4]);
    ShadeVowelSlot(vowel[2], vowel[3], vowel[4]);
}

// Overlays are hidden through their alpha. Every overlay for this number of reels is set on each
// call, so one shown earlier goes out when another is chosen.
void TickerScript::ShadeVowelSlot(bool s2, bool s3, bool s4) {
    const int reels = GetNumberOfSlots();
    const auto shown = ShownVowelOverlay(reels, s2, s3, s4);
    for (const auto& name : VowelOverlays(reels))
        if (auto* overlay = FindBelow(gameObject(), name))
            if (auto* group = overlay->GetComponent<Engine::Ui::CanvasGroup>()) group->alpha = shown == name ? 1.0f : 0.0f;
    Engine::Log::Info("Slot 2 -> " + Engine::ToText(s2));
    Engine::Log::Info("Slot 3 -> " + Engine::ToText(s3));
    Engine::Log::Info("Slot 4 -> " + Engine::ToText(s4));
}

// correctAnswer calls this too, after AdjustStartingPos, and the reels then rest on the answer
// just given. Both list sizes bound the loop because a reel under construction is in `slots`
// before it has a start cell.
void TickerScript::ResetOnClick() {
    for (std::size_t i = 0; i < slots.size() && i < startingPos.size(); ++i)
        if (auto* slot = slots[i].Get()) {
            // A turn in progress would carry on from the new place: it stops first.
            slot->CancelTurn();
            slot->RestOn(startingPos[i]);
        }
    // This comes after all reels have moved, because it reads what each one now selects.
    RefreshSplitVowels();
}

void TickerScript::AdjustStartingPos() {
    startingPos.clear();
    for (int i = 1; i <= static_cast<int>(slots.size()); ++i) {
        auto* slot = Slot(i);
        if (!slot) {
            // The placeholder keeps later entries lined up with their reels.
            startingPos.push_back(0);
            continue;
        }
        slot->CancelTurn();
        // Cell 0 is swapped for its copy after the last code, the same rule SetupTickerSlots
        // applies: with 5 codes, 0 becomes 5.
        if (slot->codeNum == 0) slot->codeNum = slot->CodeCount();
        startingPos.push_back(slot->codeNum);
    }
}

// The split vowel on show is taken down first, because the shared smile fields describe one at a
// time; then reels that newly select a split code start theirs.
void TickerScript::RefreshSplitVowels() {
    if (smile && smileSlotNum >= 1)
        if (auto* reel = Slot(smileSlotNum); reel && !IsSplitCode(reel->selectedCode().value_or(""))) {
            reel->smileSelected = false;
            unsetSmileSound(smileSlotNum, smileCode, true);
        }
    for (int i = 1; i <= static_cast<int>(slots.size()); ++i) {
        auto* reel = Slot(i);
        if (!reel) continue;
        const std::string code = reel->selectedCode().value_or("");
        if (IsSplitCode(code) && !reel->smileSelected) {
            // Set before the routine's half-second wait, so another refresh in that time does not
            // start a second display.
            reel->smileSelected = true;
            SetSmileCode(code);
            StartRoutine(setSmileSound(i, code));
        } else if (!IsSplitCode(code)) {
            reel->smileSelected = false;
        }
    }
}

// Cells are matched by the code in their name, because a label may be showing only part of a split
// vowel. Children whose name yields no code are skipped.
void TickerScript::Relabel(int reelNumber, const std::optional<std::string>& code,
                           const std::optional<std::string>& letters) {
    auto* reel = Slot(reelNumber);
    if (!reel) return;
    for (auto* cell : reel->gameObject().children()) {
        auto cellCode = CodeOfCell(cell->name());
        if (!cellCode || (code && *cellCode != *code)) continue;
        SetLabel(*cell, letters ? *letters : LettersOf(*cellCode));
    }
}

void TickerScript::PlaySparkle(int reelNumber, const char* state) {
    if (auto* sparkle = FindBelow(gameObject(), Engine::Format("Sparkle_{0}", reelNumber)))
        if (auto* animator = sparkle->GetComponent<Engine::Animator>()) animator->Play(state);
}

// Needs a partner two reels on: with 5 reels, a start on reel 4 would need reel 6 and ends at
// once. The reels are looked up again after each wait, since the learner may have turned them or
// the scene may have gone.
Engine::Routine TickerScript::setSmileSound(int startSlot, std::string selectedSmile) {
    if (!Slot(startSlot + 2)) co_return;
    co_await Engine::Seconds(0.5);
    auto* reel = Slot(startSlot);
    if (reel && reel->smileSelected) {
        smile = true;
        smileSlotNum = startSlot;
        PlaySparkle(startSlot, "sparkle");
        co_await Engine::Seconds(0.5);
        reel = Slot(startSlot);
        auto* partner = Slot(startSlot + 2);
        if (!reel || !partner) co_return;
        const std::string letters = LettersOf(selectedSmile);
        Relabel(startSlot, selectedSmile, SplitFirstLetters(letters));
        const auto partnerCode = partner->selectedCode();
        // The learner may have turned on during the second wait. If the code still stands, the
        // partner's selected cells take the second letters; otherwise the first reel's new labels
        // are undone.
        if (reel->selectedCode() == selectedSmile) {
            if (partnerCode) Relabel(startSlot + 2, partnerCode, SplitSecondLetters(letters));
            reel->smileSelected = true;
        } else {
            unsetSmileSound(startSlot, selectedSmile, !IsSplitCode(reel->selectedCode().value_or("")));
        }
    }
    if (reel) reel->active = true;
}

// Works on the reel in smileSlotNum. The backward sparkle is tested before `smile` is cleared, as
// it plays only for a vowel on show.
void TickerScript::unsetSmileSound(int /*startSlot*/, const std::string& selectedSmile, bool playAnim) {
    if (smile && playAnim) PlaySparkle(smileSlotNum, "Sparkle_Backwards");
    // The -1 test is needed because -1 + 2 = 1 would pass as a real reel.
    if (smileSlotNum == -1 || !Slot(smileSlotNum + 2)) return;
    Slot(smileSlotNum + 2)->active = true;
    smile = false;
    // With no code given, all the partner's cells get their own letters back, whichever of them
    // had been changed.
    Relabel(smileSlotNum + 2, std::nullopt, std::nullopt);
    Relabel(smileSlotNum, selectedSmile, std::nullopt);
    if (auto* reel = Slot(smileSlotNum)) reel->smileSelected = false;
}

void TickerScript::SetReelsActive(bool value) {
    for (auto& slot : slots)
        if (auto* s = slot.Get()) s->active = value;
}

}  // namespace Quendle::SoundManipulation
