/*
 * Holds the play's rules that work on plain codes, names and numbers: filling a reel, choosing a
 * vowel overlay, reading codes from cell names, splitting codes and naming celebrations. Random
 * choices draw from the generator the caller passes in. Two pairs must stay in step: VowelOverlays
 * lists the names ShownVowelOverlay can return, and CelebrationKeys lists those CelebrationKey can
 * build.
 */
#include "Submodules/QDL_SM/ReelRules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "Submodules/QDL_SM/JSONReader.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::SoundManipulation {

namespace {
constexpr std::size_t kReelTarget = 6;  // codes a reel is filled up to
constexpr int kFreeRetries = 8;         // draws of the other kind are retried below this count
constexpr std::array<const char*, 4> kCelebrations{"Bounce", "Explosion", "LtR", "TtB"};
}  // namespace

std::vector<std::string> FillReel(std::vector<std::string> codes, const std::vector<std::string>& activeSounds,
                                  Engine::Random& random) {
    // The first code decides the kind of the whole reel; a reel without codes counts as a
    // consonant reel.
    const bool vowelReel = !codes.empty() && IsVowel(codes.front());
    codes.emplace_back("empty");
    // The "empty" cell counts towards the six: three codes plus "empty" leave two places. A reel
    // already at six or more gets no extra codes.
    int places = codes.size() < kReelTarget ? static_cast<int>(kReelTarget - codes.size()) : 0;
    int draws = 0;
    while (places > 0) {
        // Rebuilt on each pass because codes grows, which keeps duplicates out. Codes with a dash
        // are not used as fillers.
        std::vector<const std::string*> eligible;
        for (const auto& sound : activeSounds)
            if (sound.find('-') == std::string::npos && std::find(codes.begin(), codes.end(), sound) == codes.end())
                eligible.push_back(&sound);
        if (eligible.empty()) break;
        ++draws;
        const std::string& candidate = *eligible[static_cast<std::size_t>(random.Range(0, static_cast<int>(eligible.size())))];
        if (IsVowel(candidate) == vowelReel) {
            Engine::Log::Info(vowelReel ? "is Vowel" : "is Not Vowel");
            codes.push_back(candidate);
            // From the eighth draw on, a sound of the wrong kind uses up a place too, so the loop
            // must end. With two places and only wrong kinds, seven draws are free, the eighth and
            // ninth take the places, and the reel stays short.
            --places;
        } else if (draws >= kFreeRetries) {
            --places;
        }
    }
    std::vector<std::pair<int, std::string>> keyed;
    keyed.reserve(codes.size());
    // Shuffles by sorting on random keys; the stable sort keeps equal keys in their earlier order.
    for (auto& code : codes) keyed.emplace_back(random.Range(0, std::numeric_limits<int>::max()), std::move(code));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> shuffled;
    shuffled.reserve(keyed.size());
    for (auto& [key, code] : keyed) shuffled.push_back(std::move(code));
    return shuffled;
}

const std::vector<std::string>& VowelOverlays(int reels) {
    static const std::vector<std::string> three{"vowelTicker"}, four{"ticker42", "ticker43", "ticker423"},
        five{"ticker53", "ticker523", "ticker534"}, none;
    switch (reels) {
        case 3: return three;
        case 4: return four;
        case 5: return five;
        default: return none;
    }
}

std::optional<std::string> ShownVowelOverlay(int reels, bool s2, bool s3, bool s4) {
    if (reels == 3 && s2) return "vowelTicker";
    if (reels == 4) {
        // The pair is tested first; otherwise s2 alone would match and give "ticker42".
        if (s2 && s3) return "ticker423";
        if (s2) return "ticker42";
        if (s3) return "ticker43";
    }
    if (reels == 5) {
        // Five reels have overlays for s3 alone, s2 with s3, and s3 with s4; other combinations
        // show none.
        if (s3 && !s2 && !s4) return "ticker53";
        if (s2 && s3 && !s4) return "ticker523";
        if (s3 && s4 && !s2) return "ticker534";
    }
    return std::nullopt;
}

std::optional<std::string> CodeOfCell(std::string_view name) {
    auto first = name.find('_');
    if (first == std::string_view::npos || name.substr(0, first) != "SoundBox") return std::nullopt;
    auto rest = name.substr(first + 1);
    // "SoundBox_sh_2" and "SoundBox_sh" both give "sh", while "SoundBox__2" has an empty code and
    // gives nothing.
    auto code = rest.substr(0, rest.find('_'));
    if (code.empty()) return std::nullopt;
    return std::string(code);
}

bool IsSplitCode(std::string_view code) { return code.find('-') != std::string_view::npos; }

// "a-e" gives "a" here and "e" from SplitSecondLetters; letters without a dash come back whole
// here and empty there.
std::string SplitFirstLetters(std::string_view letters) { return std::string(letters.substr(0, letters.find('-'))); }

std::string SplitSecondLetters(std::string_view letters) {
    auto dash = letters.find('-');
    return dash == std::string_view::npos ? std::string() : std::string(letters.substr(dash + 1));
}

std::string CelebrationKey(int stage, Engine::Random& random) {
    int variant = random.RangeInclusive(1, 3);
    int kind = random.RangeInclusive(0, 3);
    const std::string name = kCelebrations[static_cast<std::size_t>(kind)];
    // Bounce and LtR have only two variants, so theirs is drawn again; keeping the first draw
    // could name a variant 3 that CelebrationKeys does not list.
    if (name == "Bounce" || name == "LtR") variant = random.RangeInclusive(1, 2);
    return Engine::Format("Stage{0}_{1}_{2}", stage, name, variant);
}

std::vector<std::string> CelebrationKeys(int stage) {
    std::vector<std::string> keys;
    for (const char* kind : kCelebrations) {
        // The same variant limits as in CelebrationKey, giving ten keys per stage: 2 + 3 + 2 + 3.
        const int variants = std::string_view(kind) == "Bounce" || std::string_view(kind) == "LtR" ? 2 : 3;
        for (int v = 1; v <= variants; ++v) keys.push_back(Engine::Format("Stage{0}_{1}_{2}", stage, kind, v));
    }
    return keys;
}

}  // namespace Quendle::SoundManipulation
