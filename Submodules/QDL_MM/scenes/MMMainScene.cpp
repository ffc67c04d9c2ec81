/*
 * Builds the Mega Match scene in code and joins its parts by pointers. BuildMMMainScene creates
 * the controller, the score keeper and the speech source first, because the buttons and the
 * question are bound to the controller while they are being built. The helpers then put the
 * progress bar, the question and the three answer layouts under one canvas and return the
 * components that end up in the controller's fields. Pictures, sentence and answer words are left
 * empty here, so the built scene holds structure and click bindings but no question.
 */
#include "Submodules/QDL_MM/scenes/MMMainScene.h"

#include <array>

#include "Submodules/QDL_MM/AnswerContainer.h"
#include "Submodules/QDL_MM/MainSceneScript.h"
#include "Submodules/QDL_MM/PlayQuestionAudio.h"
#include "Submodules/QDL_MM/QuestionContainer.h"
#include "Submodules/QDL_MM/SceneKeys.h"
#include "Submodules/QDL_MM/Scoring.h"
#include "Submodules/QDL_MM/shared/Guide.h"
#include "Submodules/QDL_MM/shared/ProgressBar.h"
#include "Submodules/QDL_MM/shared/ProgressBarContainer.h"
#include "engine/core/Text.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Build.h"

namespace Quendle::MegaMatch {

using namespace Engine;

namespace {

constexpr Color kClear{1, 1, 1, 0};
constexpr Color kInk{0.15f, 0.15f, 0.25f, 1};
constexpr Color kTrack{0.88f, 0.9f, 0.94f, 1};
constexpr Color kFill{0.3f, 0.75f, 0.35f, 1};
constexpr Color kStar{0.95f, 0.7f, 0.1f, 1};

// The progress bar at the top: track, start piece, fill (growing from the left), the star at
// its end and the count beside it.
Shared::ProgressBarContainer& BuildProgressBar(GameObject& canvas) {
    auto& holder = Ui::AddRect(canvas, "ProgressBarContainer", {.position = {60, 465}, .size = {900, 90}});
    auto& container = holder.AddComponent<Shared::ProgressBarContainer>();
    auto& barObject = Ui::AddRect(holder, "ProgressBar", {.position = {}, .size = {900, 90}});
    Ui::AddImage(barObject, "ProgressBarBack",
                 {.rect = {.position = {-90, 0}, .size = {640, 48}}, .color = kTrack, .raycastTarget = false});
    // The pivot on the left edge makes x the piece's left end: it covers -406 to -370, exactly
    // where the fill begins. The track covers -410 to 230, so the piece sits 4 units inside it.
    auto& start = Ui::AddImage(barObject, "ProgressBarStart",
                               {.rect = {.position = {-406, 0}, .size = {36, 36}, .pivot = {0, 0.5f}}, .color = kFill,
                                .raycastTarget = false});
    // At its full width of 600 the fill runs from -370 to 230, the track's right end. With the
    // pivot on the left, a change of width moves only the right end.
    auto& fill = Ui::AddImage(barObject, "ProgressBarFull",
                              {.rect = {.position = {-370, 0}, .size = {600, 36}, .pivot = {0, 0.5f}}, .color = kFill,
                               .raycastTarget = false});
    // Both stars use the same options and so lie exactly on top of each other; the bar gets each
    // as its own object.
    const Ui::TextOptions star{.rect = {.position = {280, 0}, .size = {90, 90}}, .fontSize = 72, .color = kStar,
                               .raycastTarget = false};
    auto& emptyStar = Ui::AddText(barObject, "EmptyStar", "\u2606", star);
    auto& fullStar = Ui::AddText(barObject, "FullStar", "\u2605", star);
    auto& count = Ui::AddText(barObject, "ProgressText", "",
                              {.rect = {.position = {400, 0}, .size = {160, 70}}, .fontSize = 40,
                               .alignment = Ui::TextAlignment::MiddleLeft, .color = kInk, .raycastTarget = false});

    auto& bar = barObject.AddComponent<Shared::ProgressBar>();
    bar._ProgressBarSettings = Shared::ProgressBarSO::Asset(kProgressBarAsset);
    bar._ProgressBarStart = &start.gameObject();
    bar._ProgressBarFull = &fill.gameObject();
    bar._EmptyStar = &emptyStar.gameObject();
    bar._FullStar = &fullStar.gameObject();
    bar._Text = &count.gameObject();
    container.progressBar = &bar;
    return container;
}

// The question: a picture to tap (its word is heard) or a sentence on a card.
MegaMatch::QuestionContainer& BuildQuestion(GameObject& canvas, MainSceneScript& controller) {
    auto& holder = Ui::AddRect(canvas, "QuestionContainer", {.position = {0, 150}, .size = {1500, 460}});
    auto& view = holder.AddComponent<MegaMatch::QuestionContainer>();

    auto& picture = Ui::AddButton(holder, "QuestionImage", {.rect = {.position = {}, .size = {440, 440}}});
    // The component needs the controller set here, since its routine ends at once without one. Its
    // clip key is still empty, and a tap does nothing until a question supplies it.
    auto& tap = picture.gameObject().AddComponent<PlayQuestionAudio>();
    tap.mainSceneScript = &controller;
    Ui::Bind(picture.onClick, tap, &PlayQuestionAudio::PlayWord);
    // A picture that is not square is fitted into the 440 by 440 button instead of being
    // stretched.
    picture.image()->preserveAspect = true;

    auto& card = Ui::AddImage(holder, "QuestionText",
                              {.rect = {.position = {}, .size = {1500, 300}}, .color = {1, 1, 1, 0.92f}, .raycastTarget = false});
    // The sentence sits on the card's own object, so switching that object off hides card and text
    // together.
    auto& sentence = card.gameObject().AddComponent<Ui::Text>();
    sentence.fontSize = 72;
    sentence.alignment = Ui::TextAlignment::MiddleCenter;
    sentence.color = kInk;
    // Card and picture share the holder's centre, and the card is added later. As neither the card
    // nor its text takes touches, a tap meant for the picture gets through.
    sentence.raycastTarget = false;

    view.image = picture.image();
    view.text = &sentence;
    view.playQuestionAudioScript = &tap;
    return view;
}

// One layout of `count` slots in a row, each with a picture part and a word part.
AnswerContainerOuter& BuildLayout(GameObject& area, int count) {
    // Indexed by the number of slots, with fillers for 0 and 1. A layout of more than 4 slots
    // needs a further entry here first.
    static constexpr std::array<float, 5> kSpacing = {0, 0, 500, 450, 440};
    auto& object = Ui::AddRect(area, Format("Answers{0}", count), {.position = {}, .size = {1800, 320}});
    Ui::AddCanvasGroup(object);  // fades the answers while they take no tap
    auto& layout = object.AddComponent<AnswerContainerOuter>();
    for (int slot = 1; slot <= count; ++slot) {
        // Centres the row on 0 with slots counted from 1. For 4 slots the factor of slot 1 is 1 -
        // 2.5 = -1.5, so the slots stand at -660, -220, 220 and 660; with frames 400 wide that
        // leaves gaps of 40 and ends the row at 860, inside the area's half width of 900.
        const float x = (static_cast<float>(slot) - (static_cast<float>(count) + 1) / 2) * kSpacing[count];
        auto& frame = Ui::AddImage(object, Format("Slot{0}", slot),
                                   {.rect = {.position = {x, 0}, .size = {400, 300}}, .raycastTarget = false});
        auto& inner = frame.gameObject().AddComponent<AnswerContainerInner>();
        inner.ownImage = &frame;

        auto& pictureButton = Ui::AddButton(frame, Format("Answer{0}Image", slot), {.rect = {.position = {}, .size = {340, 250}}});
        pictureButton.image()->preserveAspect = true;
        auto& picturePart = pictureButton.gameObject().AddComponent<AnswerImage>();
        picturePart.image = pictureButton.image();
        // The part is passed as its base class to match the method pointer, so picture and word
        // answers report a click through the same method.
        Ui::Bind(pictureButton.onClick, static_cast<AnswerAbstract&>(picturePart), &AnswerAbstract::AnswerClicked);

        auto& wordButton = Ui::AddButton(frame, Format("Answer{0}Text", slot), {.rect = {.position = {}, .size = {380, 220}}, .label = " "});
        // With alpha 0 the button's own image is invisible and the slot's frame shows behind the
        // word.
        wordButton.image()->color = kClear;
        // The pointer is used unchecked, so the button must have a text child; the blank label
        // given above is emptied again below.
        auto* label = wordButton.gameObject().GetComponentInChildren<Ui::Text>(true);
        label->fontSize = 84;
        label->color = kInk;
        label->SetText("");
        auto& wordPart = wordButton.gameObject().AddComponent<AnswerText>();
        wordPart.text = label;
        Ui::Bind(wordButton.onClick, static_cast<AnswerAbstract&>(wordPart), &AnswerAbstract::AnswerClicked);
        // Picture and word part lie over each other in the frame, so a slot starts with just the
        // picture part active.
        wordButton.gameObject().SetActive(false);

        inner.image = &picturePart;
        inner.text = &wordPart;
        // Slots are appended from left to right, so index 0 is Slot1; answers are matched by
        // position, which makes this order matter.
        layout.Answers.emplace_back(&inner);
    }
    // The three layouts occupy the same place, so each starts hidden until the one with the right
    // number of slots is switched on.
    object.SetActive(false);
    return layout;
}

}  // namespace

void BuildMMMainScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    // The canvas's first child, so that the parts added later lie in front of it.
    auto& background = Ui::AddImage(canvas, "BackgroundPanel", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});

    auto& controllerObject = scene.CreateObject("MainSceneScript");
    auto& controller = controllerObject.AddComponent<MainSceneScript>();
    auto& scoring = scene.CreateObject("Scoring").AddComponent<Scoring>();
    auto& zov = scene.CreateObject("ZovAudio").AddComponent<Media::AudioSource>();

    auto& home = Ui::AddButton(canvas, "HomeButton", {.rect = {.position = {-820, 465}, .size = {220, 100}}, .label = "Home"});
    Ui::Bind(home.onClick, controller, &MainSceneScript::ExitGameToHome);
    auto& repeat = Ui::AddButton(canvas, "RepeatButton", {.rect = {.position = {820, 465}, .size = {220, 100}}, .label = "Repeat"});
    Ui::Bind(repeat.onClick, controller, &MainSceneScript::RepeatButton);
    for (auto* button : {&home, &repeat}) {
        auto* label = button->gameObject().GetComponentInChildren<Ui::Text>(true);
        label->fontSize = 44;
        label->color = kInk;
    }

    auto& progress = BuildProgressBar(canvas);
    auto& question = BuildQuestion(canvas, controller);

    // The area covers y from -460 to -140, which keeps it below the question, whose holder ends at
    // -80.
    auto& areaObject = Ui::AddRect(canvas, "AnswerContainer", {.position = {0, -300}, .size = {1800, 320}});
    auto& area = areaObject.AddComponent<MegaMatch::AnswerContainer>();
    area.Answers2 = &BuildLayout(areaObject, 2);
    area.Answers3 = &BuildLayout(areaObject, 3);
    area.Answers4 = &BuildLayout(areaObject, 4);

    // The controller exists before the parts it works with, so its references stay unset until
    // this block; a part added to the scene has to be handed over here as well.
    controller.QuestionContainer = &question;
    controller.AnswerContainer = &area;
    controller.ProgressBarContainer = &progress;
    controller.ScoringScript = &scoring;
    controller.BackgroundPanel = &background;
    controller.ZovAudio = &zov;
    controller.HomeButton = &home;
    controller.RepeatButtonObject = &repeat;
    // A source of its own, so a sound played on it does not replace the clip on ZovAudio, which
    // the guide figure follows.
    controller.FeedbackAudio = &scene.CreateObject("FeedbackAudio").AddComponent<Media::AudioSource>();
    // Zov at the side of the question, talking while her voice plays.
    Shared::AddGuideFigure(canvas, "Zov", {-800, 60}, {200, 250}, zov);
}

}  // namespace Quendle::MegaMatch
