/*
 * Strips the commas from a word's sounding: "12,3" gives the codes "123".
 */
#include "Submodules/QDL_WB/JsonLevels.h"

namespace Quendle::WordBuilder {

std::string JsonWord::SoundCodes() const {
    std::string codes;
    codes.reserve(sounding.size());
    for (char c : sounding)
        if (c != ',') codes.push_back(c);
    return codes;
}

}  // namespace Quendle::WordBuilder
