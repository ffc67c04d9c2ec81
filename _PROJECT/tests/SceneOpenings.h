// How often each scene is built while a test runs, by scene name: the hub's scenes registered
// again with a counting builder, so a test sees a screen open exactly once (a scene opened
// twice is built twice). Games' tests register their own scenes after it, as the program does.
#pragma once
#include "_PROJECT/scenes/HubScenes.h"
#include "engine/core/Scene.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace QuendleTest {

class SceneOpenings {
public:
    // The hub's scenes (and its stand-ins under the games' paths), each counted.
    void RegisterHubScenes() {
        Quendle::Container::RegisterHubScenes();
        for (auto& [name, builder] : Quendle::Container::HubSceneTable()) Register(name, builder);
    }
    // A hub scene by its name, or any scene by its full path; counted by the scene's name.
    void Register(const std::string& nameOrPath, Engine::SceneBuilder builder) {
        auto builds = builds_;
        const bool path = nameOrPath.find('/') != std::string::npos;
        const std::string name = path ? nameOrPath.substr(nameOrPath.rfind('/') + 1) : nameOrPath;
        Engine::SceneManager::RegisterScene(path ? nameOrPath : Quendle::Container::Scenes::Path(nameOrPath),
                                            [builds, name, builder = std::move(builder)](Engine::Scene& scene) {
                                                ++(*builds)[name];
                                                builder(scene);
                                            });
    }
    int operator()(const std::string& scene) const {
        auto found = builds_->find(scene);
        return found == builds_->end() ? 0 : found->second;
    }
    void Clear() { builds_->clear(); }

private:
    std::shared_ptr<std::map<std::string, int>> builds_ = std::make_shared<std::map<std::string, int>>();
};

}  // namespace QuendleTest
