// One reel of the ticker: a vertical strip of cells, each showing the letters of one sound
// code, under a window that shows one cell. A swipe up or down turns the reel by exactly one
// cell, whatever its length; the cell in the window is the reel's selected code. The reel's
// cells are its L codes followed by copies of its first three, so that turning past either
// end wraps round without a jump.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"

namespace Quendle::SoundManipulation {

class MainSceneScript;
class SaveScoreScript;
class TickerScript;

class SlotScript final : public Engine::Behaviour,
                         public Engine::Ui::IBeginDragHandler,
                         public Engine::Ui::IDragHandler,
                         public Engine::Ui::IEndDragHandler {
public:
    static constexpr float kPitch = 70;  // cell k lies at local height -70 k
    static constexpr float kStep = 5;    // one frame of a turn
    static constexpr float kArrowOffAlpha = 0.3f;

    bool active = false;         // the reel takes swipes
    bool spin = false;           // a swipe waits to be carried out
    bool rotated = false;        // the last turn has finished
    bool smileSelected = false;  // the reel shows a split vowel
    bool loaded = false;         // the first-activation check has run
    std::string selectedSmileCode;
    float distToSpin = 0;  // signed distance of one cell; 0 until measured
    float topLimit = 0, bottomLimit = 0;
    std::vector<Engine::Ref<Engine::GameObject>> soundsInSlot;
    int slotNum = 0;  // reel number from 1
    int codeNum = 0;  // index of the selected cell
    int direction = 0;
    std::vector<std::string> startingSounds;
    Engine::Ref<MainSceneScript> mainSceneScript;
    Engine::Ref<TickerScript> tickerScript;
    Engine::Ref<SaveScoreScript> scoringScript;
    // The arrows above and below the reel's window (set in the template): each turns the reel
    // one cell, as a swipe up or down does, and looks off while the reel takes no turn.
    Engine::Ref<Engine::Ui::Button> upArrow, downArrow;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // The code of the selected cell; none before the reel has its cells.
    std::optional<std::string> selectedCode() const;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override {}

    // A turn of one cell asked for: up (1) or down (-1), as a swipe that way; nothing while the
    // reel takes no turn or is turning.
    void Turn(int way);
    void TurnUp() { Turn(1); }
    void TurnDown() { Turn(-1); }

    // Turns the reel by one cell in `direction`, five units a frame.
    Engine::Routine Rotate();

    void SetSmileCode(std::string code) { selectedSmileCode = std::move(code); }
    const std::string& GetSmileCode() const { return selectedSmileCode; }

    // The number of codes on the reel (its cells without the wrap copies).
    int CodeCount() const;
    // A turn in progress stops, and the reel rests on its selected cell again.
    void CancelTurn();
    bool IsTurning() const { return turn_.IsRunning(); }
    // Rests the reel on a cell (its local height 70 x cell + 35) and selects it.
    void RestOn(int cell);

private:
    Engine::RoutineHandle turn_;
};

}  // namespace Quendle::SoundManipulation
