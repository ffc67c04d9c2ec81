// The consonant keyboard: fills its key slots from the stage's keyboard document, one slot per
// consonant group (its first active spelling, named with the group's other shown spellings when
// there are any; a greyed slot for a group the level does not use).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quendle::WordBuilder {

class WordImageScript;

class ConsonantKeyboardScript final : public Engine::Behaviour {
public:
    std::vector<JsonKey> consonants;
    std::map<std::string, std::vector<std::string>> groupCount;
    Engine::Ref<WordImageScript> wordImageScript;
    std::vector<std::string> activeKeys;
    bool filled = false;

    void Start() override;
    void FillKeyboard();
};

}  // namespace Quendle::WordBuilder
