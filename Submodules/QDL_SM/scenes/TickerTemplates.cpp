/*
 * Builds the template of the reel board and the template of a single reel cell. BuildTicker puts
 * TickerScript on the root, fills in its pictures and button, and then lays out a column per reel:
 * frame, masked window with a SlotScript, two arrows and a sparkle. Positions on the board are in
 * board units around its centre and are doubled by the board's scale. Names such as "Slot2" or
 * "Sparkle_2" carry the reel number, counted from 1, so a renamed object may no longer be found by
 * its name.
 */
#include "Submodules/QDL_SM/ReelRules.h"
#include "Submodules/QDL_SM/SlotScript.h"
#include "Submodules/QDL_SM/TickerScript.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"
#include "engine/core/Animator.h"
#include "engine/core/Text.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"
#include "engine/ui/RectMask.h"

namespace Quendle::SoundManipulation {

using namespace Engine;

namespace {

// Doubled by kBoardScale on screen: five reels make a board 450 units wide, which covers 900
// canvas units.
constexpr float kReelSpacing = 90;  // board units between neighbouring reels
constexpr float kBoardScale = 2;
constexpr Color kInk{0.12f, 0.12f, 0.18f, 1};
constexpr Color kFrame{0.25f, 0.30f, 0.45f, 1};
constexpr Color kVowelShade{0.98f, 0.62f, 0.62f, 1};

// Centres the row on the board, with reels counted from 1. Three reels stand at -90, 0 and 90;
// four at -135, -45, 45 and 135. The division must stay in floating point, or an even count would
// sit half a spacing off centre.
float ReelX(int reel, int reels) { return (static_cast<float>(reel) - static_cast<float>(reels + 1) / 2) * kReelSpacing; }

std::shared_ptr<const AnimatorController> SparkleController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Sparkle";
    controller->states = {{"idle", 1, true}, {"sparkle", 0.5, false}, {"Sparkle_Backwards", 0.5, false}};
    controller->defaultState = "idle";
    return controller;
}

// The reels an overlay shades, from its name: "vowelTicker" reel 2, "ticker{n}{reels...}".
std::vector<int> ShadedReels(const std::string& overlay) {
    // This name has no digits to read, so it is answered before the loop.
    if (overlay == "vowelTicker") return {2};
    std::vector<int> reels;
    // Skips seven characters, the word and the reel count, then takes each further character as
    // one reel: "ticker424" gives reels 2 and 4. This holds for single digits only, and a name
    // that ends after the count shades nothing.
    for (std::size_t i = std::string("tickerN").size(); i < overlay.size(); ++i) reels.push_back(overlay[i] - '0');
    return reels;
}

}  // namespace

void BuildTicker(GameObject& root, int reels) {
    root.transform().sizeDelta = {1920, 1080};
    auto& ticker = root.AddComponent<TickerScript>();
    auto& canvas = root.AddComponent<Ui::Canvas>();
    // Drawn above the play until its reels are built.
    canvas.overrideSorting = true;
    canvas.sortingOrder = 1;
    ticker.canvas = canvas;

    auto& start = Ui::AddButton(root, "StartingImage", {.rect = {.position = {-420, 250}, .size = {300, 300}}});
    auto& answer = Ui::AddButton(root, "AnswerImage", {.rect = {.position = {420, 250}, .size = {300, 300}}});
    for (auto* picture : {&start, &answer}) picture->image()->preserveAspect = true;
    ticker.startingImage = start.image();
    ticker.answerImage = answer.image();
    Ui::Bind(start.onClick, ticker, &TickerScript::StartingWordOnClick);
    Ui::Bind(answer.onClick, ticker, &TickerScript::AnswerWordOnClick);
    Ui::AddText(root, "Arrow", "\u2192", {.rect = {.position = {0, 250}, .size = {240, 160}}, .fontSize = 140, .color = kInk, .raycastTarget = false});

    auto& board = Ui::AddRect(root, "Board", {.position = {0, -160}, .size = {kReelSpacing * static_cast<float>(reels), 200}});
    board.transform().SetLocalScale({kBoardScale, kBoardScale, 1});
    // The vowel shading lies under the reels.
    for (const auto& name : VowelOverlays(reels)) {
        auto& overlay = Ui::AddRect(board, name, {.position = {}, .size = {kReelSpacing * static_cast<float>(reels), 200}});
        // One group per overlay, so its shades can be shown or hidden together.
        Ui::AddCanvasGroup(overlay, 0, true, false);
        // A shade spans y -40 to 110, behind both arrows as well as the frame. At 84 wide it
        // leaves 6 of the 90 units of spacing free, so neighbouring shades do not touch.
        for (int reel : ShadedReels(name))
            Ui::AddImage(overlay, Format("Shade{0}", reel),
                         {.rect = {.position = {ReelX(reel, reels), 35}, .size = {84, 150}}, .color = kVowelShade, .raycastTarget = false});
    }
    for (int reel = 1; reel <= reels; ++reel) {
        const float x = ReelX(reel, reels);
        // Frame and window share the centre y 35. The frame is 78 across and the window 70, which
        // leaves a rim of 4 units on every side.
        Ui::AddImage(board, Format("Frame{0}", reel), {.rect = {.position = {x, 35}, .size = {78, 78}}, .color = kFrame, .raycastTarget = false});
        // The reel's window shows one cell: its rect is the cell band above the reel's origin.
        auto& slot = Ui::AddRect(board, Format("Slot{0}", reel), {.position = {x, 0}, .size = {70, 70}, .pivot = {0.5f, 0}});
        // The mask stays on the fixed slot while SlotScript sits on the child, so cells can move
        // under the content and be cut off at the window's edge.
        slot.AddComponent<Ui::RectMask2D>();
        auto& content = Ui::AddRect(slot, "Content", {.position = {0, 35}, .size = {70, 70}});
        auto& reelScript = content.AddComponent<SlotScript>();
        // The arrows turn the reel one cell, as a swipe does; off (faded) until the reel takes turns.
        auto arrow = [&](const std::string& name, const char* glyph, float y, void (SlotScript::*turn)()) {
            auto& text = Ui::AddText(board, name, glyph, {.rect = {.position = {x, y}, .size = {70, 24}}, .fontSize = 18, .color = kFrame});
            text.color.a = SlotScript::kArrowOffAlpha;
            // The button goes on the glyph's own object, so the arrow itself is what is pressed.
            auto& button = text.gameObject().AddComponent<Ui::Button>();
            button.interactable = false;
            Ui::Bind(button.onClick, reelScript, turn);
            return Ref<Ui::Button>(&button);
        };
        // At 92 and -22 the arrows lie 57 units above and below the window's centre.
        reelScript.upArrow = arrow(Format("Up{0}", reel), "\u25B2", 92, &SlotScript::TurnUp);
        reelScript.downArrow = arrow(Format("Down{0}", reel), "\u25BC", -22, &SlotScript::TurnDown);
        // Built last in the column, so it is drawn over the reel it covers.
        auto& sparkle = Ui::AddRect(board, Format("Sparkle_{0}", reel), {.position = {x, 35}, .size = {70, 70}});
        sparkle.AddComponent<Animator>().SetRuntimeAnimatorController(SparkleController());
    }

    auto& submit = Ui::AddButton(root, "SubmitButton", {.rect = {.position = {0, -380}, .size = {260, 110}}, .label = "Check"});
    if (auto* label = submit.GetComponentInChildren<Ui::Text>()) label->fontSize = 48;
    ticker.submit = submit;
    Ui::Bind(submit.onClick, ticker, &TickerScript::SubmitOnClick);
}

void BuildSoundBox(GameObject& root) {
    // A little shorter than the pitch: the frame shows between cells as a reel turns.
    root.transform().sizeDelta = {70, 64};
    // The picture is on the root and the letters are on a child, so the text is drawn over it.
    root.AddComponent<Ui::Image>();
    Ui::AddText(root, "Text", "", {.rect = {.position = {}, .size = {70, 70}}, .fontSize = 44, .color = kInk, .raycastTarget = false});
}

}  // namespace Quendle::SoundManipulation
