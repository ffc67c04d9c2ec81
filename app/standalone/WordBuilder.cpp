// quendle-wordbuilder: Word Builder alone.
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_WB/standalone/Scenes.h"
#include "app/standalone/Standalone.h"

// Content keys under "Assets/" can fall back to "Assets/Submodules/QDL_WB/", which RunStandalone
// builds by plain joining, so the folder keeps its closing slash.
int main(int argc, char** argv) {
    return Quendle::App::RunStandalone({.program = "quendle-wordbuilder",
                                        .title = "Quendle: Word Builder",
                                        .moduleFolder = "Submodules/QDL_WB/",
                                        .firstScene = "Scenes/Stage_Selector",
                                        .registerScenes =
                                            [] {
                                                // Handed on as a function, so the scenes are
                                                // registered when it is called, not while the
                                                // description is being built.
                                                Quendle::WordBuilder::RegisterScenes();
                                                Quendle::WordBuilder::RegisterStandaloneScenes();
                                            }},
                                       argc, argv);
}
