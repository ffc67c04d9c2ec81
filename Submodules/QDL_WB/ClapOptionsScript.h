// The clapping activity of stages 2 to 4: Zov says the word, the learner presses the button of
// its number of claps (syllables); the activity judges each press, counts the mistakes, keeps
// the clap stopwatch and on the right answer hands over to the driver's clap bars.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Submodules/QDL_WB/JsonLevels.h"
#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"

namespace Quendle::WordBuilder {

class WordImageScript;
class ScoringScript;

class ClapOptionsScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, btn4, btn5;
    std::array<Engine::Ref<Engine::Ui::Button>, 5> btns;
    std::string clapOptions_path;
    Engine::Ref<Engine::GameObject> progressBarContainer;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<ScoringScript> scoring;
    std::vector<JsonWord> words;
    int sublevel = 0;
    int correctOption = 0;
    bool clearAll = false;
    bool clapMistakeMade = false;
    Engine::Ref<Engine::GameObject> zov;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zovAnim;
    int reaction = 1;
    bool playingIntro = false, playingInstruction = false;

    ClapOptionsScript();
    void Start() override;
    void Update() override;

    void clap1OnClickMethod() { clapOnClick(1); }
    void clap2OnClickMethod() { clapOnClick(2); }
    void clap3OnClickMethod() { clapOnClick(3); }
    void clap4OnClickMethod() { clapOnClick(4); }
    void clap5OnClickMethod() { clapOnClick(5); }
    // The answer check of a press on button num.
    void clapOnClick(int num);
    void showBtns(bool show);
    void disableBtns();

private:
    int ButtonCount() const;
    std::string WordSound() const;
    void SetPicture(int num, bool active);
    Engine::Routine playIntro();
    Engine::Routine StartTutorial();
    Engine::Routine RightAnswer(int num);
    Engine::Routine FirstWrongAnswer();
    Engine::Routine CorectOptionSelected();
    Engine::Routine playConnectedAnimations(std::string path1, std::string path2, std::string word);
    Engine::Routine playWordAudio(std::string word);
};

}  // namespace Quendle::WordBuilder
