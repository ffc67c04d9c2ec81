/*
 * Chooses the scene that follows a level click, a level's end or a replay button, and shows or
 * hides the error dialog. The routines here wait for CheckConnection first and then act on its
 * answer, while OpenIntroOrLevel and OpenOutroOrGameMenu take that answer as a parameter. Offline,
 * neither of those two sets a played flag, so the video stays due for a later visit with a
 * connection.
 */
#include "_PROJECT/HubNavigation.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Scene.h"

#include <functional>

namespace Quendle::Container {

// The answer sits in shared storage because the callback keeps its own hold on it. The callers
// here start it at false, so a check that ends without reporting counts as offline.
Engine::Routine CheckConnection(std::shared_ptr<bool> connected) {
    // The callback is named before the wait: g++ 12 mishandles lambda temporaries with
    // captures inside a co_await expression.
    std::function<void(bool)> report = [connected](bool ok) { *connected = ok; };
    auto check = Network::Instance().checkInternetConnection(report);
    co_await check;
}

std::string LevelScene(int stage) { return stage == 2 ? std::string(Scenes::SoundSelect) : Scenes::GameSelect(stage); }

void OpenIntroOrLevel(bool connected, int stage, int level) {
    const std::string flag = PlayedFlagKey(LevelVideo::Intro, stage, level);
    if (connected && !IsPlayedFlagSet(flag)) {
        // Set as the video scene opens, not when the video ends, so an intro left halfway is not
        // offered again by this rule.
        SetPlayedFlag(flag);
        Engine::SceneManager::LoadScene(Scenes::IntroCut);
        return;
    }
    Engine::SceneManager::LoadScene(LevelScene(stage));
}

void OpenOutroOrGameMenu(bool connected) {
    const User& user = User::Instance();
    const std::string flag = PlayedFlagKey(LevelVideo::Outro, user.Stage, user.CurrentLevel);
    if (connected && GlobalData::Instance().CheckIfGamesPlayed() && !IsPlayedFlagSet(flag)) {
        SetPlayedFlag(flag);
        Engine::SceneManager::LoadScene(Scenes::OutroCut);
        return;
    }
    Engine::SceneManager::LoadScene(Scenes::GameSelect(user.Stage));
}

Engine::Routine OpenWhenOnline(std::string scene, std::string offlineMessage, ErrorDialog dialog, bool* leaving) {
    auto connected = std::make_shared<bool>(false);
    co_await CheckConnection(connected);
    if (!*connected) {
        ShowErrorDialog(dialog, offlineMessage);
        co_return;
    }
    // Tested after the wait because two presses can each be awaiting a check: the first to come
    // back sets the flag and the second ends here.
    if (*leaving) co_return;
    *leaving = true;
    Engine::SceneManager::LoadScene(scene);
}

Engine::Routine LeaveLevelEnd() {
    auto connected = std::make_shared<bool>(false);
    co_await CheckConnection(connected);
    OpenOutroOrGameMenu(*connected);
}

void ShowErrorDialog(const ErrorDialog& parts, const std::string& error) {
    if (auto* t = parts.title.Get()) t->SetText("Oops...");
    if (auto* t = parts.text.Get()) t->SetText(error);
    if (auto* d = parts.dialog.Get()) {
        d->alpha = 1;
        d->transform().SetAsLastSibling();
    }
}

void DismissErrorDialog(const ErrorDialog& parts) {
    if (auto* d = parts.dialog.Get()) {
        d->alpha = 0;
        d->transform().SetAsFirstSibling();
    }
}

}  // namespace Quendle::Container
