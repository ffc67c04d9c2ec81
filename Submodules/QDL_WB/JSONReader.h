// Word Builder's content reader: loads the stage's word and keyboard documents, keeps the
// current level's words and active keys for the whole process (the word scene is reloaded for
// every word), creates the per-word completion flags and answers the content queries of the
// game's scenes.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/core/Routine.h"

namespace Quendle::WordBuilder {

class JSONReader {
public:
    // --- state (overwritten by each read)
    static const std::optional<std::string>& JsonFileKeyboard();
    static void SetJsonFileKeyboard(std::optional<std::string> text);
    static const std::vector<JsonKey>& Consonants();
    static const std::vector<JsonKey>& Vowels();
    static int Stage();
    static void SetStage(int stage);
    static const std::optional<std::string>& JsonFileWords();
    static void SetJsonFileWords(std::optional<std::string> text);
    static int CurLevel();
    static void SetCurLevel(int level);
    static int SubLevel();
    static void SetSubLevel(int index);
    static const std::vector<JsonWord>& Words();
    static const std::vector<std::string>& ActiveKeys();

    // Why the last read gave no words to play (a document that did not load or parse, or
    // that has no such level, or a level the game cannot play); empty after a good read.
    static const std::string& ReadError();
    // The word at SubLevel, or none.
    static const JsonWord* CurrentWord();

    // --- reading
    // Loads both documents of the signed-in learner's stage, selects his level and sets
    // SubLevel. A routine: callers await it.
    static Engine::Routine ReadInJSONWords();
    // The same for a given stage, level and stage-2 sound (the part that needs no user).
    static Engine::Routine ReadInJSONWordsFor(int stage, int level, std::string chosenSound);
    // Parses JsonFileWords and takes the level CurLevel from it, creating absent completion
    // flags (steps of the read after the loads). False, with ReadError set and no words,
    // when the text is missing or unreadable, the level is absent or fails its checks.
    static bool SelectLevel();
    // Sets SubLevel from the stored current-word index (step of the read after SelectLevel).
    static void SelectSubLevel(const std::string& chosenSound);
    // Parses JsonFileKeyboard into Consonants and Vowels; stage and level from the user. False
    // (with the error logged, and no keys) when there is no keyboard document or it cannot be read.
    static bool ReadInJSONKeyboard();
    // The keyboard part alone (empty lists, with an error line, for a missing or bad text).
    static bool ParseKeyboard();

    // --- queries
    static std::map<std::string, std::vector<std::string>> GetGroupAndCharConsonants();
    static std::map<std::string, int> GetKeyAndGroupConsonants();
    static std::optional<std::string> GetKeySound(const std::string& keyCode, const std::string& type);
    static int NumSubLevels();
    static int NumSubLevelsInSound(const std::string& sound);
    static int NumLevels();
    static std::pair<int, int> NumCompleteInSound(const std::string& sound);  // {done, total}
    static std::pair<int, int> NumCompleteInLevel();
    static std::optional<std::string> GetWordSound();
    static bool IsFirstWordInSound(int wordNum);
    // Whether the word plays the activities' first-word instructions: the level's first word,
    // and on stage 2, where a learner plays one sound's words, each sound's first word.
    static bool PlaysFirstWordInstructions(int wordNum);
    static int GetFirstWord(const std::string& sound);
    static int GetLastWord(const std::optional<std::string>& sound);

    // --- preference keys ({0} the preference "CurrentUsername")
    static std::string UserName();
    // "{0}.WB.{1}.{2}.{3}" on stage 1, "{0}.WB.{1}.{2}.{3}.{4}" with the word's sound after.
    static std::string CompletionKey(const std::string& user, int stage, int level, const JsonWord& word);
    // "{0}.LastLevel.{1}.{2}.{3}" on stage 2 (with the sound), "{0}.LastLevel.{1}.{2}" else.
    static std::string CurrentWordKey(const std::string& user, int stage, int level, const std::string& sound);

    static void ResetForTests();
};

}  // namespace Quendle::WordBuilder
