// quendle-soundsandsymbols: Sounds and Symbols alone.
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_SnS/standalone/Scenes.h"
#include "app/standalone/Standalone.h"

// The description is a temporary that lives until RunStandalone returns, so a reference to it
// stays valid for the whole run.
int main(int argc, char** argv) {
    return Quendle::App::RunStandalone({.program = "quendle-soundsandsymbols",
                                        .title = "Quendle: Sounds and Symbols",
                                        .moduleFolder = "Submodules/QDL_SnS/",
                                        .firstScene = "Scenes/StageSelectorScene",
                                        .registerScenes =
                                            [] {
                                                // Two calls, because the game's own scenes and those
                                                // of its stand-alone program are registered
                                                // separately.
                                                Quendle::SoundsAndSymbols::RegisterScenes();
                                                Quendle::SoundsAndSymbols::RegisterStandaloneScenes();
                                            }},
                                       argc, argv);
}
