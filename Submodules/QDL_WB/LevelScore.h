// Word Builder's score records: one WordScore per finished word inside the LevelScore of the
// attempt. The level record is both the per-attempt score file and the details of the upload,
// so its keys and their order are a wire format.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/core/Clock.h"
#include "engine/json/Json.h"

namespace Quendle::WordBuilder {

// "{0:00}:{1:00}:{2:00}.{3:00}": hours, minutes, seconds and hundredths (days not shown).
std::string DurationText(Engine::TimeSpan elapsed);

struct WordScore {
    std::string word;
    std::string question_datetime;
    std::string overall_time;
    std::string clap_time;
    std::string sound_options_time;
    std::string overall_sound_code_time;
    std::vector<std::string> per_sound_code_time;
    std::string word_building_time;
    std::vector<std::string> per_key_time;
    int num_clap_mistakes = 0;
    int sound_weight = 0;
    int num_sound_options_mistakes = 0;
    int code_weight = 0;
    std::vector<std::string> sound_code_mistakes;
    int spelling_weight = 0;
    std::vector<std::string> spelling_mistakes;
    int num_symbols_clicked = 0;
    int num_help_clicked = 0;
    int word_score = 0;
    int word_weight = 0;

    WordScore() = default;
    // A record of the word made now (question_datetime) with its weights filled.
    WordScore(const JsonWord& jsonWord, int stage);

    // Two points per item: each clap's sound count, the clapping question and each sound's
    // code on stages 2 to 4, each sound's spelling.
    void calcWordWeight(const JsonWord& jsonWord, int stage);
    // The weight less every counted mistake.
    void calcWordScore();
};
QUENDLE_JSON_RECORD(WordScore, word, question_datetime, overall_time, clap_time, sound_options_time,
                    overall_sound_code_time, per_sound_code_time, word_building_time, per_key_time,
                    num_clap_mistakes, sound_weight, num_sound_options_mistakes, code_weight, sound_code_mistakes,
                    spelling_weight, spelling_mistakes, num_symbols_clicked, num_help_clicked, word_score,
                    word_weight)

struct LevelScore {
    int stage = 0;
    int level = 0;
    std::string sound_name;
    std::string attempt_datetime;
    double game_percent = 0;
    std::vector<WordScore> words;
    int num_button = 0;
    int num_line = 0;
    int num_smile = 0;
    int num_stand_alone = 0;
    int num_SV_COM = 0;
    int num_SV_RARE = 0;
    int num_LV_COM_MID = 0;
    int num_LV_COM_ENDW = 0;
    int num_LV_COM_SA = 0;
    int num_LV_RARE = 0;
    int num_EV_COM = 0;
    int num_EV_RARE = 0;
    int num_C_BEG = 0;
    int num_CC_BEG = 0;
    int num_CD_BEG = 0;
    int num_C_END = 0;
    int num_CC_END = 0;
    int num_CD_END = 0;

    LevelScore() = default;
    LevelScore(int stage, int level, std::string sound_name, std::string attempt_datetime);

    // Counts the sound codes and spelling categories of the words given (the level's words,
    // on stage 2 those of the chosen sound); the 18 counts start from 0.
    void CalcMistakeCodesPerLevel(const std::vector<JsonWord>& levelWords);
    // Adds the word's record, replacing the one of the same word if the attempt has one
    // (a word saved again, say after the program was closed before the next word).
    void AddWord(WordScore record);
    // Sum of word_score over sum of word_weight, in double precision; 0 when nothing weighs.
    double CalcGamePercent() const;
};
QUENDLE_JSON_RECORD(LevelScore, stage, level, sound_name, attempt_datetime, game_percent, words, num_button, num_line,
                    num_smile, num_stand_alone, num_SV_COM, num_SV_RARE, num_LV_COM_MID, num_LV_COM_ENDW,
                    num_LV_COM_SA, num_LV_RARE, num_EV_COM, num_EV_RARE, num_C_BEG, num_CC_BEG, num_CD_BEG,
                    num_C_END, num_CC_END, num_CD_END)

// 1 + the thresholds reached (ratio at least the threshold widened to double): 1 to 4 stars.
int StarsForPercent(double gamePercent, const std::array<float, 3>& thresholds);

// "WordBuildingScore_{stage}.{level}{.sound on stage 2}.{attempt as file-name text}.json",
// the file's name inside the user's folder.
std::string ScoreFileName(int stage, int level, const std::string& sound, const std::string& attemptDatetime);
// "WBLevelScoreDateTime_user{0}.stage{1}.level{2}{.sound + sound on stage 2}".
std::string AttemptKey(const std::string& user, int stage, int level, const std::string& sound);

}  // namespace Quendle::WordBuilder
