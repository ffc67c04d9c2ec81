// Linked into the program that contains the hub: Word Builder runs inside it.
#include "Submodules/QDL_WB/GlobalData.h"

bool Quendle::WordBuilder::Detail::LinkedInHub() { return true; }
