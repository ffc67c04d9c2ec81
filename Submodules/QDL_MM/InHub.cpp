// Linked into the hub's program: the module runs inside the hub.
#include "Submodules/QDL_MM/GlobalData.h"

bool Quendle::MegaMatch::Detail::LinkedIntoHub() { return true; }
