// The attempt record of one attempt at a level: written as the per-attempt file and sent as
// the `details` of the game-score upload, so its field list is both a file and a wire format.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "Submodules/QDL_SM/QuestionsDocument.h"
#include "engine/json/Json.h"

namespace Quendle::SoundManipulation {

// The wrong codes chosen on one reel.
struct CodesSelected {
    std::vector<std::string> incorrect_codes;
    void Add(std::string code) { incorrect_codes.push_back(std::move(code)); }
    bool operator==(const CodesSelected&) const = default;
};
QUENDLE_JSON_RECORD(CodesSelected, incorrect_codes)

// One correctly answered turn.
struct QuestionScore {
    int question_id = 0;                                  // index of the turn's start word in the chain
    std::vector<CodesSelected> incorrect_codes_selected;  // one entry per reel, reel 1 first
    int incorrect_slots_selected = 0;
    std::vector<std::string> mistake_codes;               // categories of the first two mistakes
    int homophone_mistakes = 0;
    int question_score = 0;                               // 0 to 2
    int times_starting_word_played = 0;
    int times_answer_word_played = 0;
    int times_help_played = 0;
    std::string time_to_answer;     // "hh:mm:ss.cc"
    std::string question_datetime;  // UTC, default date-time text

    QuestionScore() = default;
    QuestionScore(int questionId, int tickerNum)
        : question_id(questionId), incorrect_codes_selected(tickerNum > 0 ? tickerNum : 0) {}
    bool operator==(const QuestionScore&) const = default;
};
QUENDLE_JSON_RECORD(QuestionScore, question_id, incorrect_codes_selected, incorrect_slots_selected, mistake_codes,
                    homophone_mistakes, question_score, times_starting_word_played, times_answer_word_played,
                    times_help_played, time_to_answer, question_datetime)

struct LevelScore {
    int stage = 0;
    int level = 0;
    std::string sound_name;
    std::vector<int> vowel_slots;  // reel numbers (2, 3, 4) that are vowel reels, ascending
    int num_slots = 0;
    std::string attempt_datetime;
    float game_percent = 0;
    std::vector<QuestionScore> questions;
    // The level's category profile, counted over the categories of the chain.
    int num_SV_COM = 0, num_SV_RARE = 0, num_LV_COM_MID = 0, num_LV_COM_ENDW = 0, num_LV_COM_SA = 0,
        num_LV_RARE = 0, num_EV_COM = 0, num_EV_RARE = 0, num_C_BEG = 0, num_CC_BEG = 0, num_CD_BEG = 0,
        num_C_END = 0, num_CC_END = 0, num_CD_END = 0, num_HOM = 0, num_BAD_SLOT = 0, num_EMPTY = 0, num_BEG = 0,
        num_MID = 0, num_END = 0;

    LevelScore() = default;
    // A new record of an attempt: no turns yet, percent 0, the counters 0.
    LevelScore(std::string attemptDatetime, int stage, int level, std::string soundName, int numSlots)
        : stage(stage), level(level), sound_name(std::move(soundName)), num_slots(numSlots),
          attempt_datetime(std::move(attemptDatetime)) {}

    // Sets the twenty counters to 0 and, when `count` holds, counts the chain's categories.
    void CalcMistakeCodesPerLevel(const std::vector<JsonQuestion>& chain, bool count);
    bool operator==(const LevelScore&) const = default;
};

// Written by hand: the record has more fields than the binding macro expands.
template <typename Record, typename Visitor>
    requires std::is_same_v<std::remove_const_t<Record>, LevelScore>
void QuendleJsonVisit(Record& r, Visitor&& visit) {
    visit("stage", r.stage);
    visit("level", r.level);
    visit("sound_name", r.sound_name);
    visit("vowel_slots", r.vowel_slots);
    visit("num_slots", r.num_slots);
    visit("attempt_datetime", r.attempt_datetime);
    visit("game_percent", r.game_percent);
    visit("questions", r.questions);
    visit("num_SV_COM", r.num_SV_COM);
    visit("num_SV_RARE", r.num_SV_RARE);
    visit("num_LV_COM_MID", r.num_LV_COM_MID);
    visit("num_LV_COM_ENDW", r.num_LV_COM_ENDW);
    visit("num_LV_COM_SA", r.num_LV_COM_SA);
    visit("num_LV_RARE", r.num_LV_RARE);
    visit("num_EV_COM", r.num_EV_COM);
    visit("num_EV_RARE", r.num_EV_RARE);
    visit("num_C_BEG", r.num_C_BEG);
    visit("num_CC_BEG", r.num_CC_BEG);
    visit("num_CD_BEG", r.num_CD_BEG);
    visit("num_C_END", r.num_C_END);
    visit("num_CC_END", r.num_CC_END);
    visit("num_CD_END", r.num_CD_END);
    visit("num_HOM", r.num_HOM);
    visit("num_BAD_SLOT", r.num_BAD_SLOT);
    visit("num_EMPTY", r.num_EMPTY);
    visit("num_BEG", r.num_BEG);
    visit("num_MID", r.num_MID);
    visit("num_END", r.num_END);
}

}  // namespace Quendle::SoundManipulation
