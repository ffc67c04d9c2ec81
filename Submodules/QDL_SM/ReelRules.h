// The rules of the ticker's reels that need no scene: how a reel's codes are filled up with
// distractors and shuffled, which shading overlay marks the vowel reels, how a cell's code is
// read back from its name, the split-vowel letters, and which celebration ends a level.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"

namespace Quendle::SoundManipulation {

// A reel's codes: its options, then "empty", then up to six codes in all with distractors
// drawn from the level's active sounds of the reel's kind (vowel or not, after its first
// option; codes with "-" are never drawn); a draw of the other kind is retried while fewer
// than eight draws have been made and uses up its place from the eighth on. Then shuffled by
// a random key per code (ties keep their order).
std::vector<std::string> FillReel(std::vector<std::string> slotCodes, const std::vector<std::string>& activeSounds,
                                  Engine::Random& random);

// The shading overlays of a ticker of `reels` reels, and the one shown for the vowel reels
// 2, 3 and 4 (none when no overlay fits the combination).
const std::vector<std::string>& VowelOverlays(int reels);
std::optional<std::string> ShownVowelOverlay(int reels, bool s2, bool s3, bool s4);

// A cell is named "SoundBox_" + its code, or "SoundBox_" + code + "_1" for a wrap copy; the
// code is the part between the first and the second "_". None for any other name.
std::optional<std::string> CodeOfCell(std::string_view cellName);

// A split vowel is a code whose letters carry a "-" ("a-e"): its own reel shows the letters
// before the "-", the reel two to the right those after it.
bool IsSplitCode(std::string_view code);
std::string SplitFirstLetters(std::string_view letters);
std::string SplitSecondLetters(std::string_view letters);

// The celebration of a level's end: "Stage{stage}_{kind}_{n}" with the kind one of "Bounce",
// "Explosion", "LtR", "TtB" and n from 1 to 3 (1 to 2 for "Bounce" and "LtR").
std::string CelebrationKey(int stage, Engine::Random& random);
// Every celebration key of a stage.
std::vector<std::string> CelebrationKeys(int stage);

}  // namespace Quendle::SoundManipulation
