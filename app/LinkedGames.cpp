/*
 * Registers the scenes of the linked games, and gives a headless media back-end the playing time
 * of the level films. The times come from small text files in the content folder, one number in
 * each, and are passed on keyed by link.
 */
#include "app/LinkedGames.h"

#include <fstream>
#include <map>
#include <string>

#include "_PROJECT/VideoLinks.h"
#include "engine/media/HeadlessMedia.h"

#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_HW/HandWriting.h"
#include "Submodules/QDL_SnS/SoundsAndSymbols.h"
#include "Submodules/QDL_MM/scenes/MegaMatchScenes.h"
#include "Submodules/QDL_SM/scenes/SMScenes.h"

namespace Quendle::App {

void RegisterLinkedGames() {
    // One line per game as its scenes are built.
    Quendle::WordBuilder::RegisterScenes();
    SoundsAndSymbols::RegisterScenes();
    MegaMatch::RegisterScenes();
    Quendle::SoundManipulation::RegisterScenes();
    HandWriting::RegisterScenes();
}

void TimeLevelFilms(const std::filesystem::path& content) {
    auto* headless = dynamic_cast<Engine::Media::HeadlessMedia*>(&Engine::Media::Backend());
    // With another media back-end the cast gives null, and no length is read.
    if (!headless) return;
    const auto& links = Quendle::Container::VideoLinks::Instance();
    std::map<std::string, double> lengths;
    for (const auto& name : Quendle::Container::VideoLinks::Names()) {
        std::ifstream in(content / "Assets/_PROJECT/Videos/Levels" / (name + ".mp4.length"));
        double seconds = 0;
        // A missing, unreadable or non-positive length leaves no entry for that film.
        if (in >> seconds && seconds > 0) lengths[links.Link(name)] = seconds;
    }
    headless->SetStreamLengths(lengths);
}

}  // namespace Quendle::App
