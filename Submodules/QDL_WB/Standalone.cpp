// Linked into the stand-alone Word Builder program: no hub around it.
#include "Submodules/QDL_WB/GlobalData.h"

bool Quendle::WordBuilder::Detail::LinkedInHub() { return false; }
