// Linked into the program that contains the hub: Sounds and Symbols runs inside it.
#include "Submodules/QDL_SnS/GlobalData.h"

bool Quendle::SoundsAndSymbols::Detail::LinkedInHub() { return true; }
