/*
 * Answers, from fixed tables and comparisons, how a letter is traced and which clip speaks it. No
 * state changes between calls, and unlisted text gets a fallback value instead of an error.
 * Whether there is a second stroke is derived from the first stroke's length, so those two answers
 * cannot disagree.
 */
#include "Submodules/QDL_HW/LetterRules.h"

#include <map>

namespace Quendle::HandWriting {

// LetterScript finishes a copy at this number and CheckShape refuses a shape with another count.
// For J, 2 steps of the first stroke and the dot make 3. LetterScript has five step slots, so 5 is
// the ceiling.
int MaxSteps(const std::string& letter) {
    // H is not listed and keeps the default.
    static const std::map<std::string, int> steps = {
        {"A", 3}, {"B", 4}, {"C", 2}, {"D", 3}, {"E", 3}, {"F", 3}, {"G", 4}, {"I", 2}, {"J", 3},
        {"K", 3}, {"L", 1}, {"M", 5}, {"N", 3}, {"O", 2}, {"P", 4}, {"Q", 4}, {"R", 3}, {"S", 4},
        {"T", 3}, {"U", 3}, {"V", 2}, {"W", 4}, {"X", 2}, {"Y", 5}, {"Z", 3}};
    auto found = steps.find(letter);
    return found == steps.end() ? 3 : found->second;
}

int FirstStrokeLength(const std::string& letter) {
    if (letter == "X" || letter == "I" || letter == "K") return 1;
    if (letter == "J" || letter == "F" || letter == "T") return 2;
    return 0;
}

bool HasSecondStroke(const std::string& letter) { return FirstStrokeLength(letter) > 0; }

bool SecondStrokeIsTap(const std::string& letter) { return letter == "I" || letter == "J"; }

std::string LetterSoundKey(const std::string& letter) {
    static const std::map<std::string, std::string> sounds = {
        {"A", "a_short"}, {"B", "b1"}, {"C", "c1"}, {"D", "d1"}, {"E", "e_short"}, {"F", "f1"},
        {"G", "g1"},      {"H", "h1"}, {"I", "i_short"}, {"J", "j1"}, {"K", "c1"}, {"L", "l1"},
        {"M", "m1"},      {"N", "n1"}, {"O", "o_short"}, {"P", "p1"}, {"Q", "qu1"}, {"R", "r1"},
        {"S", "s1"},      {"T", "t1"}, {"U", "u_short"}, {"V", "v1"}, {"W", "w1"}, {"X", "x1"},
        {"Y", "y1"},      {"Z", "z1"}};
    auto found = sounds.find(letter);
    return found == sounds.end() ? std::string() : found->second;
}

}  // namespace Quendle::HandWriting
