// Linked into the hub's program: the module runs inside the hub.
#include "Submodules/QDL_SM/GlobalData.h"

bool Quendle::SoundManipulation::Detail::LinkedIntoHub() { return true; }
