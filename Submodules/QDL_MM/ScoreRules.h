// The arithmetic and the names of Mega Match's scoring: question scores, the game percent and
// its stars, the level category, the score file's name, the preference keys of the stored
// question number and of the attempt time, and where a level resumes.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Submodules/QDL_MM/LevelScore.h"

namespace Quendle::MegaMatch {

// 2 minus the wrong answers before the right one, clamped to 0..2.
int QuestionScoreFor(int mistakes);
// The mean question score times 0.5, a fraction of full marks; 0 without questions.
double GamePercent(const std::vector<Question>& questions);
// 1 plus the number of thresholds the percent strictly exceeds: a percent equal to a
// threshold does not count.
int StarsFor(double percent, std::span<const double> thresholds);
// The level's category from its instruction; an instruction outside the table gives "words"
// in stage 1, activity 1 and "reading" otherwise.
std::string Categorize(std::string_view instruction, int stage, int activity);

// "MegaMatchScore_{stage}.{level}.json", in stage 2 "MegaMatchScore_{stage}.{level}.{sound}.json";
// the file name only, without its folder.
std::string ScoreFileName(int stage, int level, std::string_view sound);
// "{user}.stage{stage}.level{level}.{sound + sound + "." when the sound is not blank}act{activity}.question"
std::string QuestionKey(std::string_view user, int stage, int level, std::string_view sound, int activity);
// "user{user}.stage{stage}.level{level}.act{activity}{.sound + sound in stage 2}.MMLevelScoreDateTime"
std::string AttemptTimeKey(std::string_view user, int stage, int level, int activity, std::string_view sound);
// None, empty or only white space.
bool IsBlank(std::string_view text);

// Where a level starts from a stored question number (1-based) and its set of questions.
struct ResumePosition {
    enum class Kind {
        InSet,    // the stored number names a question of the set
        PastEnd,  // the set has been answered to its end: start again at 1
        Invalid,  // a number below 1 (nothing sensible stored): start again at 1
    };
    int question = 1;
    Kind kind = Kind::InSet;
};
ResumePosition ResolveStoredQuestion(int stored, std::size_t setSize);

}  // namespace Quendle::MegaMatch
