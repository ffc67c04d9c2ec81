/*
 * Turns button clicks into scene loads or state machine triggers, and loads the sign-out picture.
 * OptionsClicked stores the showing view in menuFrom, and BackClicked uses that number to pick the
 * matching back condition. The buttons switch no views themselves; they only trigger conditions.
 */
#include "_PROJECT/OptionsMenu.h"

#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"

namespace Quendle::Container {

namespace {
// An unset condition (its view is not in this scene) counts as a view that is not showing.
bool Showing(const Engine::Ref<OptionsMenuTrigger::Condition>& condition) {
    auto* c = condition.Get();
    // The whole parent chain must be active, so a condition under a hidden view does not count.
    return c && c->gameObject().activeInHierarchy();
}
void Fire(const Engine::Ref<OptionsMenuTrigger::Condition>& condition) {
    if (auto* c = condition.Get()) c->Trigger();
    else Engine::Log::Error("No valid state for this item.");
}
}  // namespace

void TeacherBackButton::Start() {
    // The role is read once, when the button starts, so the user must be known by then.
    if (User::Instance().UserRole() != "Teacher") gameObject().SetActive(false);
}

void TeacherBackButton::OnClick() { Engine::SceneManager::LoadScene(Scenes::StageSelect); }

void OptionsMenuTrigger::OptionsClicked() {
    if (Showing(stageOptionsTrigger)) {
        // Stored before the trigger fires, so BackClicked can rely on it. If no view is showing,
        // menuFrom keeps its earlier value.
        menuFrom = 1;
        Fire(stageOptionsTrigger);
    } else if (Showing(levelOptionsTrigger)) {
        menuFrom = 2;
        Fire(levelOptionsTrigger);
    } else if (Showing(gameOptionsTrigger)) {
        menuFrom = 3;
        Fire(gameOptionsTrigger);
    } else {
        Engine::Log::Error("No valid state for this item.");
    }
}

void OptionsMenuTrigger::BackClicked() {
    // Goes by the remembered number, not by what is showing now; 0, before any options click, only
    // logs an error.
    switch (menuFrom) {
        case 3: Fire(gameBackTrigger); break;
        case 2: Fire(levelBackTrigger); break;
        case 1: Fire(stageBackTrigger); break;
        default: Engine::Log::Error("No valid state for this item."); break;
    }
}

}  // namespace Quendle::Container

std::string LogOutButtonLogic::AvatarKey(int stage) {
    // Stage 3 gives "Assets/_PROJECT/Sprites/Icons/map_avatar_stage3.png".
    return Engine::Format("Assets/_PROJECT/Sprites/Icons/map_avatar_stage{0}.png", stage);
}

void LogOutButtonLogic::Start() {
    // Copied before the routine starts, because LoadAvatar builds its key from this field.
    stage = Quendle::Container::User::Instance().Stage;
    StartRoutine(LoadAvatar());
}

Engine::Routine LogOutButtonLogic::LoadAvatar() {
    auto load = Engine::Assets::Store::Instance().LoadSprite(AvatarKey(stage));
    co_await Engine::Completion(load);
    if (!load->Succeeded()) Engine::Log::Warning("The sign-out button has no picture: " + load->Error());
    if (auto* image = logOutImage.Get()) image->SetSprite(load->Result());
}
