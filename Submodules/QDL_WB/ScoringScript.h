// The score keeper of a word scene: the word's stopwatches and mistake counters, which the
// activities drive directly, and the hand-over of the finished word to the saver.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"

namespace Quendle::WordBuilder {

class SaveScoreScript;

class ScoringScript final : public Engine::Behaviour {
public:
    Engine::Stopwatch subLevelTimer;      // the whole word
    Engine::Stopwatch clapTimer;          // clapping
    Engine::Stopwatch soundOptionsTimer;  // sound counting
    Engine::Stopwatch codingTimer;        // sound coding
    std::vector<Engine::Stopwatch> perCodeTimer;  // coding time of each sound
    Engine::Stopwatch wordBuildingTimer;  // spelling
    std::vector<Engine::Stopwatch> perSoundTimer;  // spelling time of each box
    int numClapMistakes = 0;
    std::vector<int> soundOptionsMistakes;  // per clap; made at the first mistake
    std::vector<int> numCodeMistakes;       // per sound; made at the first mistake
    std::vector<int> numSpellMistakes;      // per expected key; made at the first mistake
    int numSymbolsClicked = 0;
    int numHelpClicked = 0;
    Engine::Ref<SaveScoreScript> saveScoreScript;

    void Start() override;
    // The reader has the word and the stopwatches exist (the start routine has run).
    bool IsReady() const { return ready_; }

    void incNumSoundOptionsMistakes(int clapNum);  // clapNum from 1
    void incNumCodeMistakes(int codeNum);          // codeNum from 1
    void incNumSpellingMistakes(int soundNum);     // soundNum from 0
    void incSymbolsClicked() { ++numSymbolsClicked; }
    void incHelpClicked() { ++numHelpClicked; }

    // Saves the finished word (the level's stars too when it is the last) and starts its
    // upload; ends when both are done.
    Engine::Routine SaveScores(bool finalWordComplete);

private:
    Engine::Routine Setup();
    bool ready_ = false;
};

}  // namespace Quendle::WordBuilder
