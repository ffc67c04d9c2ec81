// What the programs share: the command line, the data folder and its preferences, the headless
// player on the content, scripted runs, the window and the frame loop. Each program describes
// itself (its name, its first scene, its own set-up and the scenes it links) and hands over to
// RunProgram from main().
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "app/Options.h"

namespace Quendle::App {

struct ProgramDescription {
    std::string name;         // "quendle", "quendle-soundsandsymbols": messages, usage, the default data folder
    std::string title;        // the window's title
    std::string firstScene;   // where a run starts unless --scene says otherwise
    std::string firstSceneText = "the splash scene";  // what the usage calls it
    bool usesBackend = false;  // takes --backend and --settings
    // Runs once the data folder, the preferences and the player are there, before any scene is
    // registered; `data` is the data folder. A false return ends the run with status 2.
    std::function<bool(const Options& options, const std::filesystem::path& data)> setUp;
    // Registers every scene the program links.
    std::function<void()> registerScenes;
};

// Runs the program on argv; the exit status.
int RunProgram(const ProgramDescription& program, int argc, char** argv);

}  // namespace Quendle::App
