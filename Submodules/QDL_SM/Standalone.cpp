// Linked into the game's own program: the module runs without the hub.
#include "Submodules/QDL_SM/GlobalData.h"

bool Quendle::SoundManipulation::Detail::LinkedIntoHub() { return false; }
