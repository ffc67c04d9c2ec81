/*
 * Carries a chosen game across a scene change. RunGame::StartGame puts the game's scene path on a
 * LoadingGameProgress object and opens the loading scene, where ProgressScript finds that object
 * again through Pending(), steps its bar for about five seconds, loads the path and destroys the
 * object. That object is the state the two sides share, so its Awake must have made it persistent
 * before the scene changes. With no object pending, LoadingAssetsScene shows a message and
 * ProgressScript goes back to a map or the sign-in screen.
 */
#include "_PROJECT/GameLaunch.h"

#include "_PROJECT/GameLinks.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "framework/utilities/Utilities.h"

namespace Quendle::Container {

namespace {

// The level map of the user's stage, or the sign-in screen when nobody is signed in.
void OpenOwnMap() {
    const int stage = User::Instance().Stage;
    // A stage for which LevelCount gives 0 has no map to open; that is how the signed-out case is
    // recognised.
    if (LevelCount(stage) == 0) Engine::SceneManager::LoadScene(Scenes::Login);
    else Engine::SceneManager::LoadScene(Scenes::LevelSelect(stage));
}

}  // namespace

// ---- the loader

void LoadingGameProgress::Awake() {
    // Older loaders go first, so that Pending() does not find a stale game beside this one. The
    // pointer comparison keeps the object from destroying itself if it is already among the
    // persistent roots.
    for (auto* root : TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects())
        if (root != &gameObject() && root->name() == kObjectName) Engine::DestroyImmediate(root);
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

// Searches the persistent roots by name and component, because the loading scene has no reference
// to an object made in another scene. Loaders already marked for destruction are skipped, so a
// finished launch is not picked up twice.
LoadingGameProgress* LoadingGameProgress::Pending() {
    LoadingGameProgress* last = nullptr;
    for (auto* root : TarnwickCore::Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects())
        if (root->name() == kObjectName && !root->IsMarkedForDestroy())
            if (auto* loader = root->GetComponent<LoadingGameProgress>()) last = loader;
    return last;
}

// ---- the launcher

const std::vector<std::pair<std::string, std::string>>& RunGame::Games() {
    // The names are keys: GameSelect::OnGameSelect, StartGame and GameStandIn::Start compare or
    // pass the same spellings, so a renamed entry must change there too.
    static const std::vector<std::pair<std::string, std::string>> games = {
        {"WordBuilder", "Assets/Submodules/QDL_WB/Scenes/Stage1_scene"},
        {"SoundsAndSymbols", "Assets/Submodules/QDL_SnS/Scenes/SnSMainScene"},
        {"SoundManipulation", "Assets/Submodules/QDL_SM/Scenes/SMMainScene"},
        {"HandWriting", "Assets/Submodules/QDL_HW/Scenes/MainScene"},
        {"MegaMatch", "Assets/Submodules/QDL_MM/Scenes/MMMainScene"},
    };
    return games;
}

std::string RunGame::ScenePath(const std::string& nameOfGame) {
    for (const auto& [name, path] : Games())
        if (name == nameOfGame) return path;
    return {};
}

// An unknown name gives an empty path but is still handed over: the flag ends the wait in
// ProgressScript::Run, which then reports the missing scene and returns to the game menu.
void RunGame::StartGame(const std::string& nameOfGame, int stageNum, int levelNum) {
    const std::string path = ScenePath(nameOfGame);
    if (nameOfGame == "SoundsAndSymbols" || nameOfGame == "SoundManipulation")
        GameLinks::WriteStageLevel(nameOfGame, stageNum, levelNum);
    if (auto* loader = loadingGameProgress.Get()) {
        loader->SetSceneName(path);
        loader->SetInitialized(true);
    } else {
        Engine::Log::Error("The game menu has no loader to hand the game to");
    }
    Engine::SceneManager::LoadScene(Scenes::LoadingAsset);
}

void RunGame::EndGame() { Engine::SceneManager::UnloadSceneAsync(Engine::SceneManager::GetActiveScene()); }

// ---- the loading scene without a game

void LoadingAssetsScene::Start() {
    if (LoadingGameProgress::Pending()) return;
    static const char* const kMessages[] = {
        "It may take a few moments to wake up the family but we will be with you as soon as possible.",
        "A good internet connection always helps.\nPlease make sure you are connected.",
        "We can hear some movement in the house. \nMom is popping the kettle on.",
    };
    // The draw is 1 to 3 and the array starts at 0, hence the minus one: a draw of 3 shows
    // kMessages[2].
    const int pick = Engine::Runtime::Current().random().RangeInclusive(1, 3);
    if (auto* text = MessageText.Get()) text->SetText(kMessages[pick - 1]);
    StartRoutine(WaitThenOpenMap());
}

Engine::Routine LoadingAssetsScene::WaitThenOpenMap() {
    co_await Engine::Seconds(kFallbackSeconds);
    OpenLevelMap(User::Instance().Stage);
}

void LoadingBarMaskScaler::Update() {
    if (auto* bar = source.Get()) percent = bar->normalizedValue();
    // Rounding to whole steps makes the mask jump rather than glide. At percent 0.5, 11.5 rounds
    // to the even 12, and the width becomes 600 - 12 * 26.086956, about 287.
    const double steps = Engine::RoundHalfToEven(static_cast<double>(percent) * 23);
    if (auto* mask = rect.Get()) mask->sizeDelta = {600 - sizeConst * static_cast<float>(steps), 100};
}

// ---- the loading screen

void ProgressScript::Start() { StartRoutine(Run()); }

void ProgressScript::Update() {
    auto* bar = progressBar.Get();
    // Moves the bar towards the target by elapsed time, so its speed does not depend on the frame
    // rate. At the default 0.5 per second it covers a step of 0.1 in 0.2 seconds and then waits
    // for the next; it may overshoot by up to one frame's growth.
    if (bar && bar->value() < targetValue) bar->SetValue(bar->value() + fillSpeed * static_cast<float>(Engine::Time::deltaTime()));
}

Engine::Routine ProgressScript::DownloadAddressables(std::string label) {
    Engine::Log::Info("Downloading the content of the label " + label);
    // The content ships with the program, so the label's download is complete from the start.
    Engine::Log::Info("Download complete: " + Engine::ToText(1.0f));
    co_await Engine::NextFrame();
}

// The loader is looked up once, before the first wait, and found remembers the answer. A loader
// that disappears later therefore takes the error path below, not the path for a screen opened
// without a game.
Engine::Routine ProgressScript::Run() {
    loader_ = LoadingGameProgress::Pending();
    const bool found = static_cast<bool>(loader_);
    if (!found) StartRoutine(DownloadAddressables(_label));
    float progress = 0;
    for (int step = 0; step < 10; ++step) {
        co_await Engine::Seconds(0.5);
        progress += 0.1f;
        incrementProgress(progress);
    }
    if (!found) {
        // The screen was opened without a game: back to the user's own map.
        OpenOwnMap();
        co_return;
    }
    // Three things end the wait: the loader is gone, it has a scene name, or the launch has set
    // its flag. Without the flag, a launch with an empty path would wait here for ever.
    co_await Engine::Until([this] {
        auto* loader = loader_.Get();
        return !loader || !loader->SceneName().empty() || loader->Handed();
    });
    auto* loader = loader_.Get();
    const std::string scene = loader ? loader->SceneName() : std::string();
    if (scene.empty() || !Engine::SceneManager::IsRegistered(scene)) {
        // A game that is not there must not leave the learner on a loading screen for ever.
        Engine::Log::Error("The game could not be started: no game scene " + (scene.empty() ? std::string("was named") : scene));
        if (loader) Engine::DestroyImmediate(&loader->gameObject());
        Engine::SceneManager::LoadScene(Scenes::GameSelect(User::Instance().Stage));
        co_return;
    }
    Engine::SceneManager::LoadSceneAsync(scene);
    // A non-empty scene implies that loader was not null. The path was copied into scene, so it
    // outlives the loader, which has to go or the next visit would find it pending.
    Engine::DestroyImmediate(&loader->gameObject());
}

}  // namespace Quendle::Container
