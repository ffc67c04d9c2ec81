/*
 * Plays the sound of a pressed clap bar on the scene's WordImageScript, which also runs the clip's
 * routine; without it or a current word the press does nothing.
 */
#include "Submodules/QDL_WB/ClapBarScript.h"

#include <string>

#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "engine/core/Runtime.h"

namespace Quendle::WordBuilder {

// A key without a dot is kept whole, as find then returns npos.
std::string ClapBarScript::SyllableKey(const std::string& soundFile, int position) {
    return soundFile.substr(0, soundFile.find('.')) + std::to_string(position);
}

void ClapBarScript::ClapBtnOnClick() {
    auto* driver = Engine::FindObjectOfType<WordImageScript>();
    const JsonWord* word = JSONReader::CurrentWord();
    if (!driver || !word) return;
    if (word->claps <= 1 || word->sound_file.empty()) {
        driver->StartRoutine(driver->playSound(JSONReader::GetWordSound()));
        return;
    }
    // Sibling indexes start at 0, so the second bar of "tiger.mp3" asks for "tiger2".
    driver->StartRoutine(driver->playSound(SyllableKey(word->sound_file, transform().GetSiblingIndex() + 1)));
}

}  // namespace Quendle::WordBuilder
