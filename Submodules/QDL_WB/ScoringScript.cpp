/*
 * Times and counts what the player does in one word and passes the figures to the score saver. The
 * start routine loads the words, picks the current one, sizes the per-sound stopwatches to it and
 * then raises the ready flag. Mistakes arrive by position and land in lists that stay empty until
 * the first one, so an empty list means that none was counted. SaveScores ends the word by filling
 * the saver's record step by step and waiting for its save routine.
 */
#include "Submodules/QDL_WB/ScoringScript.h"

#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/SaveScoreScript.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

namespace {
// Adds one to slot index of counts, making the slots at the first call.
void CountMistake(std::vector<int>& counts, std::size_t slots, int index, const char* what) {
    // With claps at 3 and clapNum 2 the list becomes 0, 0, 0 and then 0, 1, 0. Without a word
    // slots is 0, the list stays empty and the range check below rejects the index.
    if (counts.empty()) counts.assign(slots, 0);
    if (index < 0 || index >= static_cast<int>(counts.size())) {
        Engine::Log::Warning(Engine::Format("No {0} {1} in the current word; the mistake is not counted", what, index));
        return;
    }
    ++counts[index];
}
}  // namespace

void ScoringScript::Start() { StartRoutine(Setup()); }

Engine::Routine ScoringScript::Setup() {
    co_await JSONReader::ReadInJSONWords();
    // The index is chosen once the words are read, and CurrentWord below depends on that choice.
    JSONReader::SelectSubLevel(Container::User::Instance().ChosenSound);
    saveScoreScript = Engine::FindObjectOfType<SaveScoreScript>();
    subLevelTimer = clapTimer = soundOptionsTimer = codingTimer = wordBuildingTimer = Engine::Stopwatch{};
    perCodeTimer.clear();
    perSoundTimer.clear();
    Engine::Log::Info(Engine::Format("Sub Level -> {0}", JSONReader::SubLevel()));
    const JsonWord* word = JSONReader::CurrentWord();
    if (!word) {
        // No play: either the reader has said why, or the stored index lies outside the level.
        if (JSONReader::ReadError().empty())
            Engine::Log::Error(Engine::Format("Level {0} of stage {1} has no word at index {2}", JSONReader::CurLevel(),
                                              JSONReader::Stage(), JSONReader::SubLevel()));
        co_return;
    }
    for (std::size_t i = 0; i < word->SoundCodes().size(); ++i) {
        perCodeTimer.emplace_back();
        perSoundTimer.emplace_back();
    }
    Engine::Log::Info(Engine::Format("perSoundTimer Count: {0}", static_cast<int>(perSoundTimer.size())));
    numSymbolsClicked = 0;
    numHelpClicked = 0;
    subLevelTimer.Start();
    // Raised last, when the stopwatches exist; without a word the routine has already left and the
    // flag stays false.
    ready_ = true;
}

void ScoringScript::incNumSoundOptionsMistakes(int clapNum) {
    const JsonWord* word = JSONReader::CurrentWord();
    CountMistake(soundOptionsMistakes, word ? static_cast<std::size_t>(std::max(word->claps, 0)) : 0, clapNum - 1, "clap");
}

void ScoringScript::incNumCodeMistakes(int codeNum) {
    const JsonWord* word = JSONReader::CurrentWord();
    CountMistake(numCodeMistakes, word ? word->SoundCodes().size() : 0, codeNum - 1, "sound");
}

// Takes the index as it is, with no step down by one, unlike the two counters above.
void ScoringScript::incNumSpellingMistakes(int soundNum) {
    const JsonWord* word = JSONReader::CurrentWord();
    CountMistake(numSpellMistakes, word ? word->word_building.size() : 0, soundNum, "sound");
}

Engine::Routine ScoringScript::SaveScores(bool finalWordComplete) {
    if (JSONReader::Words().empty()) co_return;
    Engine::Log::Info("Saving score");
    SaveScoreScript* saver = saveScoreScript.Get();
    if (!saver) {
        Engine::Log::Error("No score saver in the word scene; the word is not saved");
        co_return;
    }
    // Has to precede the setters, because it replaces the record they write into.
    if (!saver->InitializeScore()) co_return;
    saver->OverallTime(subLevelTimer);
    saver->ClapTime(clapTimer);
    saver->SoundOptionsTime(soundOptionsTimer);
    saver->OverallSoundCodeTime(codingTimer);
    saver->PerSoundCodeTime(perCodeTimer);
    saver->WordBuildingTime(wordBuildingTimer);
    saver->PerKeyTime(perSoundTimer);
    saver->CalcClapScore(numClapMistakes);
    saver->CalcSoundOptionsMistakes(soundOptionsMistakes);
    saver->CalcSoundCodeMistakes(numCodeMistakes);
    saver->CalcSpellingMistakes(numSpellMistakes);
    saver->NumSymbolsClicked(numSymbolsClicked);
    saver->NumHelpClicked(numHelpClicked);
    co_await saver->SaveIntoJson(finalWordComplete);
}

}  // namespace Quendle::WordBuilder
