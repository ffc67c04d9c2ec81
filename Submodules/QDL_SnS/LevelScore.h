// Sounds and Symbols' score records: one QuestionScore per answered question inside the
// LevelScore of the attempt. The level record is both the per-attempt score file and the
// details of the upload, so its keys and their order are a wire format.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Submodules/QDL_SnS/JsonDocuments.h"
#include "engine/core/Clock.h"
#include "engine/json/Json.h"

namespace Quendle::SoundsAndSymbols {

// "{0:00}:{1:00}:{2:00}.{3:00}": hours, minutes, seconds and hundredths (days not shown).
std::string DurationText(Engine::TimeSpan elapsed);

struct QuestionScore {
    int question_id = 0;
    std::string time_to_answer;
    std::vector<std::string> bubble_codes;  // the first two wrong codes popped
    std::string mistake_category;
    std::string question_datetime;
    int question_score = 0;
};
QUENDLE_JSON_RECORD(QuestionScore, question_id, time_to_answer, bubble_codes, mistake_category, question_datetime,
                    question_score)

struct LevelScore {
    int stage = 0;
    int level = 0;
    std::string sound_name;
    std::string attempt_datetime;
    float game_percent = 0;
    std::vector<QuestionScore> questions;
    std::vector<std::string> sounds_played;
    int times_screen_filled = 0;
    int times_instruction_played = 0;
    int times_help_played = 0;
    int num_SV_COM = 0;
    int num_SV_RARE = 0;
    int num_LV_COM_MID = 0;
    int num_LV_COM_ENDW = 0;
    int num_LV_COM_SA = 0;
    int num_LV_RARE = 0;
    int num_EV_COM = 0;
    int num_EV_RARE = 0;
    int num_C_CONS = 0;
    int num_CC_CONS = 0;
    int num_CD_CONS = 0;

    // Counts the level's questions by category; the eleven counts start from 0.
    void CalcMistakeCodesPerLevel(const std::vector<JsonQuestion>& levelQuestions);
};
QUENDLE_JSON_RECORD(LevelScore, stage, level, sound_name, attempt_datetime, game_percent, questions, sounds_played,
                    times_screen_filled, times_instruction_played, times_help_played, num_SV_COM, num_SV_RARE,
                    num_LV_COM_MID, num_LV_COM_ENDW, num_LV_COM_SA, num_LV_RARE, num_EV_COM, num_EV_RARE, num_C_CONS,
                    num_CC_CONS, num_CD_CONS)

// The sum of the question scores over 2 per question of the level, in single precision;
// 0 for a level without questions.
float GamePercent(const std::vector<QuestionScore>& answered, int levelQuestions);
// 1 + the thresholds the percent reaches (at least the threshold): 1 to 4 stars.
int StarsForPercent(float gamePercent, const std::array<float, 3>& thresholds);

// "SoundsAndSymbolsScore_{stage}.{level}{.sound on stage 2}.{time as file-name text}.json",
// the file's name inside the user's folder.
std::string ScoreFileName(int stage, int level, const std::optional<std::string>& sound, const std::string& datetime);
// "SnSLevelScoreDateTime_user{0}.stage{1}.level{2}{.sound + sound on stage 2}".
std::string AttemptKey(const std::string& user, int stage, int level, const std::optional<std::string>& sound);

}  // namespace Quendle::SoundsAndSymbols
