// What each letter asks of the tracing: its number of steps, how its strokes are split between
// the two markers, and the clip that speaks its sound.
#pragma once
#include <string>

namespace Quendle::HandWriting {

// The copies of a letter are made at this scale; a marker's drag is divided by it so that the
// marker stays under the finger.
inline constexpr float kCopyScale = 0.45f;

// The letter's steps (1 to 5); 3 for H and for any text not in the table.
int MaxSteps(const std::string& letter);
// X, I, K end the first marker's stroke after 1 checkpoint; J, F, T after 2; every other letter
// is one stroke (0).
int FirstStrokeLength(const std::string& letter);
// The letters with a second stroke: X, I, K, J, F, T.
bool HasSecondStroke(const std::string& letter);
// I and J: the second stroke is the dot, set by a tap.
bool SecondStrokeIsTap(const std::string& letter);
// The audio clip key of the letter's sound ("a_short", "c1" for C and K, "qu1" for Q, ...);
// "" for any text that is not one capital letter.
std::string LetterSoundKey(const std::string& letter);

}  // namespace Quendle::HandWriting
