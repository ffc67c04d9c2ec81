// The reader of the game's three content documents per stage (sounds, questions, words) and
// the lookups that play uses. Static: its state lives for the whole process, across levels.
//
// Calling order: set JsonFileSounds and JsonFileQuestions before ReadInJSONSounds and
// ReadInJSONQuestions; hand over the words documents of stages 1 up to the current stage in
// stage order, each followed by ReadInJSONWords of its stage, before the first GetWord.
//
// A read that finds no entry for the requested stage, level (or stage-2 sound) logs an error,
// clears what it would have filled and returns false, so a level is never played with the
// chain, reels or distractors of the level read before it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Submodules/QDL_SM/QuestionsDocument.h"
#include "Submodules/QDL_SM/SoundsDocument.h"
#include "Submodules/QDL_SM/WordsDocument.h"
#include "engine/assets/AssetStore.h"

namespace Quendle::SoundManipulation {

class JSONReader {
public:
    JSONReader() = delete;

    static const Engine::Assets::TextAsset& JsonFileSounds();
    static void SetJsonFileSounds(Engine::Assets::TextAsset document);
    static const Engine::Assets::TextAsset& JsonFileQuestions();
    static void SetJsonFileQuestions(Engine::Assets::TextAsset document);
    // Appends a words document unless the list already holds the same one; position k-1 is
    // taken as stage k's document.
    static void SetJsonFileWords(Engine::Assets::TextAsset document);

    static const std::vector<JsonSound>& Keys();
    static const std::vector<std::string>& ActiveSounds();
    static const std::vector<JsonQuestion>& Questions();
    static const std::vector<JsonSoundCodes>& SoundCodes();

    // Vocabulary and active sounds of the level.
    static bool ReadInJSONSounds(int stage, int level);
    // The level's chain and reel options; `sound` is given in stage 2 only.
    static bool ReadInJSONQuestions(int stage, int level, const std::optional<std::string>& sound);
    // The words of one stage, from the words document at position stage - 1.
    static bool ReadInJSONWords(int stage);
    // The sound_type of every questions entry of the level, in document order.
    static std::vector<std::string> ReadInSoundsInLevel(int stage, int level);

    // Leaves out of the level's chain, with one warning each, the words that no words document
    // holds and the words whose codes do not fit the level's reels, so every pair played has
    // both its words; returns how many were left out.
    static int DropUnplayableQuestions();

    // The first word of the question's stage whose text equals the question's word; none when
    // there is no such word.
    static const JsonWord* GetWord(const JsonQuestion& question);
    // The vocabulary record of a code. A capitalised code (first character an upper-case
    // letter) gives a copy of its lower-case record with the code itself as key and the
    // character's first letter in upper case. A code missing from the vocabulary gives the
    // default record (key "empty", empty character).
    static JsonSound GetKeyFromCode(std::string_view code);

    // Back to the state of a fresh process (tests).
    static void Reset();
};

// A word's codes as the reels show them: its `word_building`, the first code capitalised when
// the word begins with an upper-case letter (a name), then "empty" inserted at each of the
// question's `empty_columns` in array order (a position past the end appends).
std::vector<std::string> ReelCodes(const JsonWord& word, const JsonQuestion& question);

// The vowel-code test of the reels: the code begins with "a" (but is not "age1"), "e", "i",
// "u", or "o" (but is not "ous1"), or it is "y2" or "y3". Case-sensitive, so a capitalised
// code is never a vowel code; an empty code is not one either.
bool IsVowel(std::string_view code);

}  // namespace Quendle::SoundManipulation
