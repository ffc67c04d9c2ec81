#include "Submodules/QDL_WB/SoundBoxSlotScript.h"

namespace Quendle::WordBuilder {

void SoundBoxSlotScript::toggleKeys(bool) {}

}  // namespace Quendle::WordBuilder
