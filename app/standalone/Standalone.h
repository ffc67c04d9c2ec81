// The games' stand-alone programs: one game alone, with its own stage, level and sound pickers
// and reward screen, without the hub's scenes, its sign-in or the back-end. Each program's main
// describes its game and runs it here.
#pragma once
#include <functional>
#include <string>

namespace Quendle::App {

struct StandaloneGame {
    std::string program;       // "quendle-soundsandsymbols"
    std::string title;         // the window's title
    std::string moduleFolder;  // "Submodules/QDL_SnS/": where the game's content lies
    std::string firstScene;    // the game's stage picker
    std::function<void()> registerScenes;
};

// The name the learner plays under when the data folder has no signed-in user name: her
// preferences and score files are kept under it, in a user folder of the data folder.
inline constexpr const char* kLocalPlayer = "learner";

int RunStandalone(const StandaloneGame& game, int argc, char** argv);

}  // namespace Quendle::App
