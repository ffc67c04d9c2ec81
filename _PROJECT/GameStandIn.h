// What a game's scene path opens while the program links no scenes of that game: the level
// ends at once with a fixed score, as the game's own end of level would leave it (the last
// game's stars and tag in the hub's settings, the game's "played" key, its best score in the
// user's table), and the hub's reward scene or no-reward screen opens. A game that registers
// its own scenes under its path replaces this.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <string>

namespace Quendle::Container {

class GameStandIn final : public Engine::Behaviour {
public:
    static constexpr int kStars = 3;

    std::string gameName;  // the launcher's name: "WordBuilder", "SoundsAndSymbols", ...

    void Start() override;
};

// The stand-in scene of a game, and its registration under the scene path of every game.
void BuildGameStandInScene(Engine::Scene& scene, const std::string& gameName);
void RegisterGameStandIns();

}  // namespace Quendle::Container
