// quendle-soundmanipulation: Sound Manipulation alone.
#include "Submodules/QDL_SM/scenes/SMScenes.h"
#include "Submodules/QDL_SM/standalone/Scenes.h"
#include "app/standalone/Standalone.h"

// Returns RunStandalone's result as the exit status. The folder's closing slash matters:
// RunStandalone joins it straight onto "Assets/", giving "Assets/Submodules/QDL_SM/".
int main(int argc, char** argv) {
    return Quendle::App::RunStandalone({.program = "quendle-soundmanipulation",
                                        .title = "Quendle: Sound Manipulation",
                                        .moduleFolder = "Submodules/QDL_SM/",
                                        .firstScene = "Scenes/StageSelectorScene",
                                        .registerScenes =
                                            [] {
                                                // Called through the program description rather than
                                                // here; it captures nothing, so it can be copied
                                                // freely.
                                                Quendle::SoundManipulation::RegisterScenes();
                                                Quendle::SoundManipulation::RegisterStandaloneScenes();
                                            }},
                                       argc, argv);
}
