/*
 * Turns a game's description into a program description and runs it. RunProgram gets the scene
 * registration as it came, and a set-up step that adds the game's folder for content keys and
 * settles which learner is playing.
 */
#include "app/standalone/Standalone.h"

#include "_PROJECT/User.h"
#include "app/Program.h"
#include "engine/assets/AssetStore.h"
#include "engine/store/Preferences.h"

namespace Quendle::App {

int RunStandalone(const StandaloneGame& game, int argc, char** argv) {
    ProgramDescription program;
    program.name = game.program;
    program.title = game.title;
    program.firstScene = game.firstScene;
    program.firstSceneText = "the stage picker";
    program.registerScenes = game.registerScenes;
    const std::string folder = game.moduleFolder;
    program.setUp = [folder](const Options&, const std::filesystem::path&) {
        // The game alone addresses its content without its module folder, where it lies.
        Engine::Assets::Store::Instance().AddKeyFallback("Assets/", "Assets/" + folder);
        auto& prefs = Engine::Store::Preferences::Instance();
        // A stored name is kept and only an empty one replaced; either way the user name is then
        // read back from the preferences.
        if (prefs.GetString("CurrentUsername").empty()) prefs.SetString("CurrentUsername", kLocalPlayer);
        Container::User::Instance().Username = prefs.GetString("CurrentUsername");
        return true;
    };
    return RunProgram(program, argc, argv);
}

}  // namespace Quendle::App
