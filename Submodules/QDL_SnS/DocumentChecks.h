// Checks of a Sounds and Symbols stage's two documents, for the content tools and tests: the
// rules the play relies on (codes known to the vocabulary, an entry for every level, on stage
// 2 for every sound of it, at least one code per question, codes that fit in bubble names).
#pragma once
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/JsonDocuments.h"

namespace Quendle::SoundsAndSymbols {

struct ContentCheckOptions {
    int stage = 1;
    std::vector<int> levels;                              // levels that must have entries
    std::vector<std::vector<std::string>> soundsOfLevel;  // stage 2: the hub's sound lists
};

std::vector<std::string> CheckDocuments(const JsonStageQuestions& questions, const JsonStageAnswers& answers,
                                        const ContentCheckOptions& options);

// The eleven question categories a level's score counts.
const std::vector<std::string>& QuestionCategories();

}  // namespace Quendle::SoundsAndSymbols
