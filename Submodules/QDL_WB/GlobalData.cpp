/*
 * Works out once whether the game runs inside the hub and derives the asset prefix from the
 * answer, which a test override can replace until it is reset.
 */
#include "Submodules/QDL_WB/GlobalData.h"

namespace Quendle::WordBuilder {

namespace {
struct Settings {
    bool inSuperProject = false;
    std::string superProjectString;
};

std::optional<bool>& Override() {
    static std::optional<bool> value;
    return value;
}

std::optional<Settings>& State() {
    static std::optional<Settings> settings;
    return settings;
}

// Filled at the first use and kept. The reference given out, like that of superProjectString,
// holds only until State is reset.
const Settings& Current() {
    auto& state = State();
    if (!state) {
        Settings s;
        s.inSuperProject = GlobalData::CheckInSuperProject();
        s.superProjectString = GlobalData::GetSuperProjectString(s.inSuperProject);
        state = std::move(s);
    }
    return *state;
}
}  // namespace

bool GlobalData::inSuperProject() { return Current().inSuperProject; }
const std::string& GlobalData::superProjectString() { return Current().superProjectString; }

bool GlobalData::CheckInSuperProject() { return Override().value_or(Detail::LinkedInHub()); }

std::string GlobalData::GetSuperProjectString(bool value) { return value ? "Submodules/QDL_WB/" : ""; }

std::string GlobalData::AssetKey(const std::string& rest) {
    return "Assets/" + superProjectString() + "Resources_moved/" + rest;
}

void GlobalData::OverrideInSuperProject(std::optional<bool> value) {
    // The override alone would go unseen by settings already kept, so they are dropped with it.
    Override() = value;
    State().reset();
}

void GlobalData::ResetForTests() {
    Override().reset();
    State().reset();
}

}  // namespace Quendle::WordBuilder
