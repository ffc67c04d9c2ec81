// Word Builder's module settings: whether the game runs inside the hub, the asset prefix that
// follows from it, and the star thresholds. Set once, the first time the module touches them.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace Quendle::WordBuilder {

namespace Detail {
// Fixed when the program is linked: InHub.cpp (hub build) or Standalone.cpp (the game alone).
bool LinkedInHub();
}  // namespace Detail

class GlobalData {
public:
    // True when the running program contains the hub.
    static bool inSuperProject();
    // "Submodules/QDL_WB/" inside the hub, else empty.
    static const std::string& superProjectString();
    // Star thresholds of the level's score ratio, in single precision.
    static constexpr std::array<float, 3> scoreThresholds{0.6f, 0.7f, 0.8f};

    static bool CheckInSuperProject();
    static std::string GetSuperProjectString(bool value);

    // "Assets/" + prefix + "Resources_moved/" + rest: the key of most Word Builder assets.
    static std::string AssetKey(const std::string& rest);

    // Tests: run as if linked in (true) or out of (false) the hub; Reset returns to the
    // link-time answer at the next use.
    static void OverrideInSuperProject(std::optional<bool> value);
    static void ResetForTests();
};

}  // namespace Quendle::WordBuilder
