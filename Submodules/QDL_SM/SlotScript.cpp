/*
 * Drives one reel: it measures its cells once, takes requests for a turn, moves the strip frame by
 * frame and reports split vowels to the ticker. A swipe or arrow only sets flags in Turn; Update
 * then starts the Rotate routine, which moves the content and changes the selected cell at its
 * end. Nothing turns until FixedUpdate has measured the reel, which in turn waits for the ticker
 * to have built its reels. The selected index and the content's height must agree, so CancelTurn
 * and RestOn restore both together.
 */
#include "Submodules/QDL_SM/SlotScript.h"

#include <algorithm>

#include "Submodules/QDL_SM/MainSceneScript.h"
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/SaveScoreScript.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundManipulation {

namespace {
constexpr int kWrapCopies = 3;
}

void SlotScript::Start() {
    active = false;
    loaded = false;
    // The reel number is the last character of the parent's name, so it is a single digit.
    if (auto* slot = gameObject().parent(); slot && !slot->name().empty())
        slotNum = slot->name().back() - '0';
    // The ticker lies three levels above a reel's content (content, reel, board, ticker).
    const Engine::GameObject* up = &gameObject();
    for (int i = 0; i < 3 && up; ++i) up = up->parent();
    tickerScript = up ? up->GetComponent<TickerScript>() : nullptr;
    if (!tickerScript) tickerScript = GetComponentInParent<TickerScript>();
    mainSceneScript = Engine::FindObjectOfType<MainSceneScript>();
    scoringScript = Engine::FindObjectOfType<SaveScoreScript>();
    // Zero marks the reel as not yet measured; FixedUpdate tests for it.
    distToSpin = 0;
    codeNum = 0;
}

void SlotScript::FixedUpdate() {
    auto* ticker = tickerScript.Get();
    if (distToSpin != 0 || !ticker || !ticker->tickerLoaded) return;
    // The reel's first measurement, once its cells are laid out.
    soundsInSlot.clear();
    for (auto* cell : gameObject().children()) soundsInSlot.emplace_back(cell);
    startingSounds = ticker->startingSounds;
    if (slotNum >= 1 && static_cast<std::size_t>(slotNum) <= startingSounds.size()) {
        const std::string wanted = ticker->LettersOf(startingSounds[static_cast<std::size_t>(slotNum - 1)]);
        // Cells are matched by their letters, not their codes, and the first match wins, so a code
        // is found before its wrap copy. Without a match cell 0 stays selected.
        for (std::size_t i = 0; i < soundsInSlot.size(); ++i) {
            auto code = CodeOfCell(soundsInSlot[i]->name());
            if (code && ticker->LettersOf(*code) == wanted) {
                codeNum = static_cast<int>(i);
                break;
            }
        }
    }
    const int codes = CodeCount();
    auto height = [this](std::size_t cell) {
        return cell < soundsInSlot.size() && soundsInSlot[cell].Get() ? soundsInSlot[cell]->transform().localPosition().y
                                                                        : -kPitch * static_cast<float>(cell);
    };
    distToSpin = height(1) - height(0);
    // The distance must end up non-zero, or the measurement would run again at each fixed step,
    // and negative, or Rotate's loop would not move.
    if (distToSpin == 0) distToSpin = -kPitch;
    // With 6 codes the limits are 490 and 70, a span of 420 or exactly six cells. The strip shows
    // the same letters at both, so the jump between them is not seen.
    topLimit = -height(static_cast<std::size_t>(codes) + 1);
    bottomLimit = -height(1);
    direction = 0;
    rotated = true;
    active = true;
    spin = false;
}

void SlotScript::Update() {
    if (!loaded && active) {
        // A start word with a split vowel on this reel shows it from the start.
        if (auto code = selectedCode(); !smileSelected && code && IsSplitCode(*code))
            if (auto* ticker = tickerScript.Get()) {
                smileSelected = true;
                ticker->SetSmileCode(*code);
                Engine::Log::Info("Selected Smile => " + *code);
                ticker->StartRoutine(ticker->setSmileSound(slotNum, *code));
            }
        loaded = true;
    }
    if (active && spin) turn_ = StartRoutine(Rotate());
    for (auto* arrow : {upArrow.Get(), downArrow.Get()}) {
        // Arrows are touched only when their state differs from the reel's.
        if (!arrow || arrow->interactable == active) continue;
        arrow->interactable = active;
        if (auto* look = arrow->GetComponent<Engine::Ui::Text>()) look->color.a = active ? 1.0f : kArrowOffAlpha;
    }
}

int SlotScript::CodeCount() const {
    const auto cells = soundsInSlot.empty() ? gameObject().children().size() : soundsInSlot.size();
    // The minimum of 1 keeps the modulo in Rotate from dividing by zero on a reel with few cells.
    return std::max(1, static_cast<int>(cells) - kWrapCopies);
}

std::optional<std::string> SlotScript::selectedCode() const {
    if (codeNum < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(codeNum);
    if (!soundsInSlot.empty()) {
        if (index >= soundsInSlot.size() || !soundsInSlot[index].Get()) return std::nullopt;
        return CodeOfCell(soundsInSlot[index]->name());
    }
    const auto& cells = gameObject().children();
    if (index >= cells.size()) return std::nullopt;
    return CodeOfCell(cells[index]->name());
}

void SlotScript::OnBeginDrag(Engine::PointerEventData& data) {
    // Up or down by the way the pointer has gone since the press.
    Turn(data.position.y - data.pressPosition.y > 0 ? 1 : -1);
}

void SlotScript::Turn(int way) {
    // A request made during a turn is dropped, not queued.
    if (!active || spin || !rotated) return;
    spin = true;
    rotated = false;
    direction = way > 0 ? 1 : -1;
}

Engine::Routine SlotScript::Rotate() {
    // Clearing the request first keeps Update from starting a second routine for the same swipe.
    spin = false;
    float remaining = distToSpin;
    // Taken before the move, because `codeNum` changes only after the loop and the old code
    // decides below whether a split vowel is released.
    const std::string before = selectedCode().value_or("");
    auto& t = transform();
    // From -70 in steps of 5 this makes 14 steps. Turning up from cell 0 at 455, the strip reaches
    // 490 half-way, jumps to 70 and ends at 105, the place of cell 1.
    while (remaining < 0) {
        remaining += kStep;
        auto p = t.localPosition();
        t.SetLocalPosition({p.x, p.y + static_cast<float>(direction) * kStep, 0});
        co_await Engine::Seconds(0.001);
        p = t.localPosition();
        if (direction < 0 && p.y <= bottomLimit) t.SetLocalPosition({p.x, topLimit, 0});
        else if (direction > 0 && p.y >= topLimit) t.SetLocalPosition({p.x, bottomLimit, 0});
    }
    const int codes = CodeCount();
    if (direction > 0) codeNum = (codeNum + 1) % codes;
    else codeNum = codeNum == 0 ? codes - 1 : codeNum - 1;
    rotated = true;

    auto* ticker = tickerScript.Get();
    if (!ticker) co_return;
    const std::string now = selectedCode().value_or("");
    // Turning the split vowel's own reel away from it, or the reel that shows its second
    // letters, releases it.
    const bool partner = ticker->smile && slotNum == ticker->smileSlotNum + 2;
    if (partner || IsSplitCode(before)) {
        if (!IsSplitCode(now)) smileSelected = false;
        // The last argument is false only when the vowel's own reel goes from one split vowel
        // straight to another.
        ticker->unsetSmileSound(slotNum, ticker->GetSmileCode(), partner || !IsSplitCode(now));
    }
    if (IsSplitCode(now)) {
        smileSelected = true;
        ticker->SetSmileCode(now);
        ticker->StartRoutine(ticker->setSmileSound(slotNum, now));
    } else {
        smileSelected = false;
    }
}

void SlotScript::CancelTurn() {
    if (turn_.IsRunning()) {
        StopRoutine(turn_);
        // The stopped turn had not yet changed `codeNum`, so the reel returns to the cell it left.
        RestOn(codeNum);
    }
    turn_ = {};
    if (spin || !rotated) {
        spin = false;
        // A stopped Rotate never sets `rotated` itself, and Turn would refuse further requests; an
        // unmeasured reel stays closed.
        rotated = distToSpin != 0;
    }
}

void SlotScript::RestOn(int cell) {
    const int codes = CodeCount();
    // With 6 codes cell 2 rests at 175 and cell 0 at 455. At 35, cell 0 would lie below the lower
    // limit of 70.
    const int shown = cell == 0 ? codes : cell;  // cell 0 rests on its copy, inside the wrap range
    auto p = transform().localPosition();
    transform().SetLocalPosition({p.x, kPitch * static_cast<float>(shown) + kPitch / 2, 0});
    codeNum = cell;
}

}  // namespace Quendle::SoundManipulation
