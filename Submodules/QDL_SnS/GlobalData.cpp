/*
 * Settles whether the game runs inside the hub and which asset prefix follows, and answers the
 * bounds-checked table lookups by stage. The hub answer is worked out on first use and cached; a
 * test override takes the place of the link-time answer and drops the cache.
 */
#include "Submodules/QDL_SnS/GlobalData.h"

namespace Quendle::SoundsAndSymbols {

namespace {
struct HubSettings {
    bool inSuperProject = false;
    std::string superProjectString;
};

// While this is empty, the link-time answer applies.
std::optional<bool>& Override() {
    static std::optional<bool> value;
    return value;
}

std::optional<HubSettings>& Hub() {
    static std::optional<HubSettings> settings;
    return settings;
}

const HubSettings& CurrentHub() {
    auto& hub = Hub();
    if (!hub) {
        // As first written: the test runs once for each of the two fields.
        HubSettings s;
        s.inSuperProject = GlobalData::CheckInSuperProject();
        s.superProjectString = GlobalData::GetSuperProjectString(GlobalData::CheckInSuperProject());
        hub = std::move(s);
    }
    return *hub;
}
}  // namespace

bool GlobalData::inSuperProject() { return CurrentHub().inSuperProject; }
const std::string& GlobalData::superProjectString() { return CurrentHub().superProjectString; }

int GlobalData::LevelsInStage(int stage) {
    return stage >= 1 && stage <= NumStages() ? allLevelsInStage[stage - 1] : 0;
}
int GlobalData::RewardsInStage(int stage) {
    // The bound comes from the levels table, so the rewards table must have at least as many
    // stages.
    return stage >= 1 && stage <= NumStages() ? rewardsInStage[stage - 1] : 0;
}

bool GlobalData::CheckInSuperProject() { return Override().value_or(Detail::LinkedInHub()); }
std::string GlobalData::GetSuperProjectString(bool value) { return value ? "Submodules/QDL_SnS/" : ""; }

std::string GlobalData::AssetKey(const std::string& rest) {
    // Inside the hub, "a.png" becomes "Assets/Submodules/QDL_SnS/Addressable_Resources/a.png";
    // alone, the middle folder is left out.
    return "Assets/" + superProjectString() + "Addressable_Resources/" + rest;
}

void GlobalData::OverrideInSuperProject(std::optional<bool> value) {
    Override() = value;
    // Without this reset an answer cached earlier would outlive the override. It also ends the
    // life of the string that superProjectString() returned by reference.
    Hub().reset();
}

}  // namespace Quendle::SoundsAndSymbols
