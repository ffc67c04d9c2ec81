// Starting a game from a level's game menu: the launcher writes the game's scene path into a
// loader object that persists across scene loads and opens "LoadingAssetScene", whose loading
// screen counts its steps and then loads the game's scene from the loader. Opened without a
// pending game, the screen shows a waiting message and leads back to the user's level map.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quendle::Container {

// On the object "Loading Games Progress": the game scene a launch hands to the loading screen.
class LoadingGameProgress final : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Loading Games Progress";

    const std::string& SceneName() const { return sceneName; }
    void SetSceneName(std::string name) { sceneName = std::move(name); }
    void SetInitialized(bool value) { initialized = value; }
    bool Handed() const { return initialized; }  // a launch has handed over its game

    // Removes a loader left from an earlier visit of the game menu, then persists.
    void Awake() override;

    // The persisting loader the loading screen takes its game from (the last one), or none.
    static LoadingGameProgress* Pending();

private:
    std::string sceneName;
    bool initialized = false;
};

class RunGame final : public Engine::Behaviour {
public:
    Engine::Ref<LoadingGameProgress> loadingGameProgress;  // set in the scene

    // The scene path of a game by its name; "" for a name that is no game.
    static std::string ScenePath(const std::string& nameOfGame);
    // Every game's name and scene path, in the launcher's order.
    static const std::vector<std::pair<std::string, std::string>>& Games();

    void StartGame(const std::string& nameOfGame, int stageNum, int levelNum);
    // Unloads the active scene without blocking.
    void EndGame();
};

// "LoadingAssetScene" opened with no game pending: a waiting message, then the level map.
class LoadingAssetsScene final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Text> MessageText;
    static constexpr double kFallbackSeconds = 45;

    void Start() override;

private:
    Engine::Routine WaitThenOpenMap();
};

// The loading bar's mask: narrows from 600 to 0 in 23 equal steps as `percent` goes 0 to 1.
class LoadingBarMaskScaler final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> rect;
    float percent = 0;
    float sizeConst = 26.086956f;
    // Where the scene takes the share done from, each frame; none leaves `percent` to others.
    Engine::Ref<Engine::Ui::Slider> source;

    void Update() override;
};

// The loading screen: ten half-second steps on the bar, then the game's scene.
class ProgressScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Slider> progressBar;
    std::string _label;  // the asset-store label whose content is fetched when no game is pending
    float fillSpeed = 0.5f;
    float targetValue = 0.1f;

    void Start() override;
    void Update() override;
    void incrementProgress(float newProgress) { targetValue = newProgress; }
    Engine::Routine DownloadAddressables(std::string label);

private:
    Engine::Routine Run();
    Engine::Ref<LoadingGameProgress> loader_;
};

}  // namespace Quendle::Container
