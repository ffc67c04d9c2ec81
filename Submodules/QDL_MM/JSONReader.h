// The reader of the level document of one stage and activity, with the queries the question
// flow and the score keeper make of it. Static: its state lives for the whole process.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Submodules/QDL_MM/StageDocument.h"
#include "engine/assets/AssetStore.h"
#include "engine/json/Result.h"

namespace Quendle::MegaMatch {

// The questions of one level (in stage 2 of one sound) and the level entry they come from.
struct QuestionSet {
    int position = 0;  // 1-based position of the level's entry in the document
    JSONLevel level;
    std::vector<JSONQuestion> questions;
};

class JSONReader {
public:
    JSONReader() = delete;

    static const Engine::Assets::TextAsset& JsonFile();
    static void SetJsonFile(Engine::Assets::TextAsset document);
    // The document read last; empty before the first successful read.
    static const JSONStage& Stage();

    // Parses the document. Unreadable text logs an error, empties Stage() and gives false.
    static bool ReadInJSON();

    // The position of a level's entry: the level itself, or level - 4 in activity 2 of stage 1,
    // whose first entry serves level 5.
    static int LevelEntryPosition(int stage, int activity, int level);
    // The entry at a 1-based position; a failure naming the position when there is none.
    static Engine::Result<const JSONLevel*> GetLevelEntry(int position);
    // The level's question set: in stage 2 (a level that gives sound sets) the first set of
    // the sound, otherwise the level's questions. A level the document lacks, a sound without
    // a set and an empty set are failures, never another level's questions.
    static Engine::Result<QuestionSet> GetQuestionSet(int stage, int activity, int level, std::string_view sound);
    // The same for the level entry at a 1-based position.
    static Engine::Result<QuestionSet> GetQuestionSetAt(int position, std::string_view sound);
    // The first three star thresholds (fewer when the document gives fewer).
    static std::vector<double> ScoreThresholds();

    static void Reset();  // tests
};

}  // namespace Quendle::MegaMatch
