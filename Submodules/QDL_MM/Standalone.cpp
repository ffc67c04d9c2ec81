// Linked into a program without the hub: the module runs on its own.
#include "Submodules/QDL_MM/GlobalData.h"

bool Quendle::MegaMatch::Detail::LinkedIntoHub() { return false; }
