// A clap bar: tapping it plays the word (one clap) or the bar's syllable.
#pragma once
#include "engine/core/Behaviour.h"

namespace Quendle::WordBuilder {

class ClapBarScript final : public Engine::Behaviour {
public:
    void ClapBtnOnClick();
    // The syllable clip of bar `position` (from 1): the word's clip key cut before its first
    // "." followed by the position.
    static std::string SyllableKey(const std::string& soundFile, int position);
};

}  // namespace Quendle::WordBuilder
