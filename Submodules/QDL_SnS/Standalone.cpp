// Linked into the stand-alone Sounds and Symbols program: no hub around it.
#include "Submodules/QDL_SnS/GlobalData.h"

bool Quendle::SoundsAndSymbols::Detail::LinkedInHub() { return false; }
