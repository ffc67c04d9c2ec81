// The arithmetic and the names of the game's scoring: turn scores, the game percent and its
// stars, the duration text of the record, the attempt file's name and the preference keys of
// the attempt time and of the resume index.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Quendle::SoundManipulation {

// 2 minus the slot mistakes minus the wrong codes of a turn, clamped to 0..2.
int TurnScore(int slotMistakes, int wrongCodes);
// The sum of the turn scores over 2 points for each of the chain's N - 1 turns, in single
// precision; 0 for a chain with no turn.
float GamePercent(int scoreSum, std::size_t chainWords);
// 1 plus the number of thresholds the percent reaches (percent >= threshold), compared in
// single precision.
int StarsFor(float percent, std::span<const float> thresholds);
// "{0:00}:{1:00}:{2:00}.{3:00}": hours, minutes, seconds and hundredths of a duration.
std::string DurationText(Engine::TimeSpan span);

// "SoundManipulationScore_{stage}.{level}{.sound in stage 2}.{attempt time}.json", the attempt
// time with "/" as "-", " " as "_" and ":" as "-". The file name only, without its folder.
std::string AttemptFileName(int stage, int level, std::string_view sound, std::string_view attemptDatetime);
// "SMLevelScoreDateTime_user{user}.stage{stage}.level{level}{.sound + sound in stage 2}".
std::string AttemptTimeKey(std::string_view user, int stage, int level, std::string_view sound);
// "{user}.CurrentQuestion_{stage}.{level}", in stage 2 "{user}.CurrentQuestion_{stage}.{level}.{sound}":
// each learner of a device keeps her own place in a level.
std::string ResumeKey(std::string_view user, int stage, int level, std::string_view sound);
// "CurrentQuestion_{stage}.{level}" (in stage 2 with ".{sound}"): the one place per device that
// earlier versions kept for every learner; only read, to take over a place stored there.
std::string SharedResumeKey(int stage, int level, std::string_view sound);
// The turn to start a level from: the stored index when it names a turn of the chain
// (0 to N - 2), else 0, the beginning (a warning is logged for an index outside the chain).
int ResumeTurnIndex(std::optional<int> stored, std::size_t chainWords);

}  // namespace Quendle::SoundManipulation
