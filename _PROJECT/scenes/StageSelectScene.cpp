/*
 * Lays out four stage buttons in a row and gives the picker script three parallel lists: button
 * images, marker icons and the pictures for an active stage. A click carries its stage number
 * straight to the script's OnStageSelect.
 */
#include "_PROJECT/scenes/StageSelectScene.h"

#include "_PROJECT/StageSelectScript.h"
#include "_PROJECT/scenes/SceneAssets.h"
#include "engine/core/Text.h"
#include "engine/ui/Build.h"

namespace Quendle::Container {

using namespace Engine;

std::string ActiveStageImageKey(int stage) {
    return Format("Assets/_PROJECT/Sprites/StageSelect/stage{0}_active.png", stage);
}

void BuildStageSelectScene(Scene& scene) {
    auto& canvas = scene.CreateObject("Canvas");
    Ui::AddCanvas(canvas);
    Ui::AddImage(canvas, "Background", {.rect = {.position = {}, .size = {1920, 1080}}, .raycastTarget = false});
    Ui::AddText(canvas, "Title", "Choose a grade", {.rect = {.position = {0, 400}, .size = {900, 120}}, .fontSize = 64, .raycastTarget = false});

    auto& picker = scene.CreateObject("StageSelect").AddComponent<StageSelectScript>();
    for (int stage = 1; stage <= 4; ++stage) {
        // The centres run from -660 in steps of 440, so they fall at -660, -220, 220 and 660, with
        // gaps of 80 between buttons 360 wide.
        auto& button = Ui::AddButton(canvas, Format("Stage{0}Button", stage),
                                     {.rect = {.position = {-660.0f + 440.0f * static_cast<float>(stage - 1), 0}, .size = {360, 360}},
                                      .label = Format("Stage {0}", stage)});
        // At 220 above the centre and 80 high, the icon stands exactly on the button's top edge at
        // 180.
        auto& icon = Ui::AddImage(button, "ActiveIcon",
                                  {.rect = {.position = {0, 220}, .size = {80, 80}}, .raycastTarget = false});
        // Each list gets one entry per stage, even a null picture when the file is missing, so
        // index stage - 1 stays right in all three.
        picker.activeStageButtons.emplace_back(button.image());
        picker.activeStageIcons.emplace_back(icon);
        picker.activeStageImages.push_back(SceneSprite(ActiveStageImageKey(stage)));
        // The listener copies the Ref and the stage number: the loop variable is gone by the time
        // of a click, and the picker may be too.
        Ref<StageSelectScript> target(picker);
        button.onClick.AddListener([target, stage] {
            if (auto* p = target.Get()) p->OnStageSelect(stage);
        });
    }
}

}  // namespace Quendle::Container
