// Game score records as the games upload them in "details", cut down to the keys the
// back-end reads plus a little of the rest.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Quendle::Backend::Testing {

// Word Builder: one word record per finished word, each with its finish time.
inline std::string WordBuilderRecord(int stage, int level, const std::string& sound, const std::string& attempt,
                                     const std::vector<std::string>& wordTimes) {
    nlohmann::ordered_json record{{"stage", stage}, {"level", level}, {"sound_name", sound},
                                  {"attempt_datetime", attempt}, {"game_percent", 0.0}};
    auto words = nlohmann::ordered_json::array();
    for (size_t i = 0; i < wordTimes.size(); ++i)
        words.push_back({{"word", "word" + std::to_string(i + 1)}, {"question_datetime", wordTimes[i]}});
    record["words"] = words;
    record["num_button"] = 2;
    return record.dump();
}

// Mega Match: one entry per correct answer, and the activity (1 words, 2 sentences).
inline std::string MegaMatchRecord(int stage, int level, int activity, const std::string& attempt,
                                   const std::vector<std::string>& answerTimes) {
    nlohmann::ordered_json record{{"stage", stage}, {"level", level}, {"sound_name", ""}, {"activity", activity},
                                  {"attempt_datetime", attempt}, {"game_percent", 0.0}, {"score", 0},
                                  {"category", "C_BEG"}};
    auto questions = nlohmann::ordered_json::array();
    for (size_t i = 0; i < answerTimes.size(); ++i)
        questions.push_back({{"question_num", i + 1}, {"question_score", 2}, {"question_datetime", answerTimes[i]}});
    record["questions"] = questions;
    return record.dump();
}

}  // namespace Quendle::Backend::Testing
