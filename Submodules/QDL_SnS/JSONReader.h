// Sounds and Symbols' content reader: parses the stage's questions and answers documents that
// the scene loaded, keeps the current level's questions, the pool of codes random bubbles
// draw from and the stage's code vocabulary, and looks codes up. Static for the process.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/JsonDocuments.h"

namespace Quendle::SoundsAndSymbols {

class JSONReader {
public:
    static const std::optional<std::string>& JsonFileQuestions();
    static void SetJsonFileQuestions(std::optional<std::string> text);
    static const std::optional<std::string>& JsonFileAnswers();
    static void SetJsonFileAnswers(std::optional<std::string> text);
    static const std::vector<JsonQuestion>& Questions();
    static const std::vector<std::string>& SoundsInLevel();
    static const std::vector<JsonAnswer>& Keys();
    static const std::vector<std::string>& ActiveSounds();

    // Why the last questions or answers read gave nothing to play (a document that is
    // missing, unreadable or of another stage, a level or sound without an entry); empty
    // after good reads.
    static const std::string& QuestionsError();
    static const std::string& AnswersError();

    // The level's questions (on stage 2 the entry of the sound) and the pool of their codes.
    // A failed read leaves no questions and an empty pool, never those of an earlier level.
    static bool ReadInJSONQuestions(int stage, int level, const std::optional<std::string>& sound);
    static void ReadInSoundsInLevel(int stage, int level);
    // The stage's code vocabulary; starts loading every code's clip so that plays find them.
    static bool ReadInJSONAnswers(int stage, int level);

    static const JsonAnswer* GetKeyFromCode(const std::string& code);
    static std::optional<std::string> GetSoundString(const std::string& code);

    static void ResetForTests();
};

}  // namespace Quendle::SoundsAndSymbols
