/*
 * Stateless scoring helpers: each result depends on the arguments alone. Question points feed the
 * mean, and the mean feeds the star count, while the key and name builders decide which attempts
 * share a stored value or a file.
 */
#include "Submodules/QDL_MM/ScoreRules.h"

#include <cctype>

#include "engine/core/Text.h"
#include "framework/extensions/NumericExtensions.h"

namespace Quendle::MegaMatch {

int QuestionScoreFor(int mistakes) {
    return TarnwickCore::Extensions::NumericExtensions::Clamp(2 - mistakes, 0, 2);
}

double GamePercent(const std::vector<Question>& questions) {
    // Without this return an empty list would divide 0 by 0 and give NaN.
    if (questions.empty()) return 0;
    double sum = 0;
    for (const auto& q : questions) sum += q.question_score;
    // Full marks are 2 a question, so half the mean lies in 0..1: scores 2, 1 and 0 give 3 / 3 *
    // 0.5 = 0.5.
    return sum / static_cast<double>(questions.size()) * 0.5;
}

int StarsFor(double percent, std::span<const double> thresholds) {
    int stars = 1;
    // The order of the thresholds does not matter: with 0.25, 0.5 and 0.75 a percent of 0.5 passes
    // one and gives 2 stars.
    for (double threshold : thresholds)
        if (percent > threshold) ++stars;
    return stars;
}

std::string Categorize(std::string_view instruction, int stage, int activity) {
    struct Row {
        std::string_view instruction;
        std::string_view category;
    };
    static constexpr Row kTable[] = {
        {"read_the_verb_and_choose_it_in_the_correct_tense", "tense"},
        {"choose_a_correct_pronoun", "pronouns"},
        {"choose_the_correct_spelling_rule", "spelling rule"},
        {"select_the_correct_spelling_pattern", "spelling patterns"},
        {"select_the_correct_category_for_the_noun", "nouns"},
        {"look_at_the_picture_and_choose_a_rhyming_word", "rhyming words"},
        {"select_correct_sound", "sounds"},
        {"select_correct_part_of_speech_MISSING", "part of speech"},
        {"select_the_correct_word", "plural possessive"},
        {"read_the_word_and_then_choose_the_picture_with_the_correct_homophone", "homophones"},
        {"match_the_collective_noun_to_the_correct_word", "collective nouns"},
    };
    // The whole key must match, case included.
    for (const auto& row : kTable)
        if (row.instruction == instruction) return std::string(row.category);
    return stage == 1 && activity == 1 ? "words" : "reading";
}

std::string ScoreFileName(int stage, int level, std::string_view sound) {
    if (stage == 2) return Engine::Format("MegaMatchScore_{0}.{1}.{2}.json", stage, level, sound);
    return Engine::Format("MegaMatchScore_{0}.{1}.json", stage, level);
}

bool IsBlank(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string QuestionKey(std::string_view user, int stage, int level, std::string_view sound, int activity) {
    // A sound that is not blank goes in at any stage; AttemptTimeKey goes by the stage instead.
    std::string soundPart = IsBlank(sound) ? std::string() : "sound" + std::string(sound) + ".";
    return Engine::Format("{0}.stage{1}.level{2}.{3}act{4}.question", user, stage, level, soundPart, activity);
}

std::string AttemptTimeKey(std::string_view user, int stage, int level, int activity, std::string_view sound) {
    std::string soundPart = stage == 2 ? ".sound" + std::string(sound) : std::string();
    return Engine::Format("user{0}.stage{1}.level{2}.act{3}{4}.MMLevelScoreDateTime", user, stage, level, activity,
                          soundPart);
}

ResumePosition ResolveStoredQuestion(int stored, std::size_t setSize) {
    if (stored < 1) return {1, ResumePosition::Kind::Invalid};
    // Numbers below 1 are gone by now, so the cast cannot turn a negative into a huge size. In a
    // set of 5, 5 is still inside and 6 is past the end.
    if (static_cast<std::size_t>(stored) > setSize) return {1, ResumePosition::Kind::PastEnd};
    return {stored, ResumePosition::Kind::InSet};
}

}  // namespace Quendle::MegaMatch
