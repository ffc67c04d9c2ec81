// A stand-in for the spelling activity: each press puts the expected key's label in the next
// box, so that a word can be played to its end and its finish, save and next word seen.
#pragma once
#include "engine/core/Behaviour.h"

namespace Quendle::WordBuilder {

class SpellingStandIn final : public Engine::Behaviour {
public:
    void PlaceNext();
};

}  // namespace Quendle::WordBuilder
