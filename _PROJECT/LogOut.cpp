/*
 * Runs the log-out screen, with artwork for the user's stage and ways to log out, go back, switch
 * grades or quit. The three scene changes share one flag, so the first choice wins; quitting
 * bypasses it.
 */
#include "_PROJECT/LogOut.h"

#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

namespace Quendle::Container {

void LogOut::Start() {
    // Kept for OnBackPressed, which returns to this stage's map.
    stage = User::Instance().Stage;
    if (auto* image = backgroundImage.Get(); image && backgroundAtlas)
        image->SetSprite(backgroundAtlas->GetSprite(Engine::Format("map{0}_bg", stage)));
    if (auto* image = logOutAvatar.Get(); image && iconAtlas)
        image->SetSprite(iconAtlas->GetSprite(Engine::Format("map_avatar_stage{0}", stage)));
}

void LogOut::OnLogOutClicked() {
    if (leaving_) return;
    leaving_ = true;
    auto& preferences = Engine::Store::Preferences::Instance();
    preferences.SetString("CurrentUsername", "");
    // Failures to erase or save are only logged, so the user still reaches the login scene. Save
    // comes after the username is cleared and before the scene change, so that the cleared name is
    // what gets written.
    if (auto erased = Engine::Store::SecretStore::Instance().Erase("CurrentPassword"); !erased)
        Engine::Log::Warning("The remembered password could not be removed: " + erased.Error());
    if (auto saved = preferences.Save(); !saved) Engine::Log::Error("The preferences could not be saved: " + saved.Error());
    Engine::SceneManager::LoadScene(Scenes::Login);
}

void LogOut::OnExitClicked() { Engine::Application::Quit(); }

void LogOut::OnBackPressed() {
    if (leaving_) return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Scenes::LevelSelect(stage));
}

void LogOut::OnSwitchGradesPressed() {
    if (leaving_) return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Scenes::StageSelect);
}

}  // namespace Quendle::Container
