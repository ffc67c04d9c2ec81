// The sound-coding activity: sound by sound, in the boxes that counting laid out, the learner
// presses what kind of sound it is (Short, Long, Smile, StandAlone); a right answer puts the
// code's marker into the box. After the last sound it hands over to spelling.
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
class SoundBoxSlotScript;

class SoundCodingScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> soundCode_1, soundCode_2, soundCode_3, soundCode_4;
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, btn4;
    std::string sound_path;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<ScoringScript> scoring;
    std::vector<JsonWord> words;
    int stage = 0, sublevel = 0;
    std::string soundCodes;                    // the codes in word order
    std::vector<std::string> soundCodesByClap;  // the codes of each clap
    int curCode = 0, correctCode = 0, curClap = 0, curBox = 0, clapLength = 0;
    bool incCurBoxForSmile1 = false, incCurBoxForSmile2 = false;
    bool codeMistakeMade = false;
    int randomNum = 1;
    bool clearAll = false;
    bool introPlayed = false;
    Engine::Ref<Engine::GameObject> zov;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zovAnim;

    SoundCodingScript();
    void Start() override;
    void Update() override;

    void btn1OnClick() { Answer(1); }
    void btn2OnClick() { Answer(2); }
    void btn3OnClick() { Answer(3); }
    void btn4OnClick() { Answer(4); }
    void disableBtns();
    void resetMistakes() { codeMistakeMade = false; }
    void activateNextSoundCodeBox();

    // Zov's line after a later wrong press: pressed and expected codes 1 to 4; "" for none.
    static std::string MistakeLine(int pressed, int expected);
    // "Short", "Long", "Smile", "StandAlone" for the codes 1 to 4.
    static std::string MarkerName(int code);

private:
    int ButtonCount() const { return stage == 1 ? 1 : 4; }
    std::array<Engine::Ref<Engine::Ui::Button>, 4> Buttons() const { return {btn1, btn2, btn3, btn4}; }
    int CodesDone() const;
    int ClapLength(int clap) const;
    void AdvanceBox();
    SoundBoxSlotScript* Box(int clap, int length, int box, bool smileEnd = false) const;
    void Answer(int code);
    Engine::Routine Intro();
    Engine::Routine playIntro();
    Engine::Routine GetNextCorrectCode();
    Engine::Routine Judge(int code);
    Engine::Routine FillSoundCode(std::string sound, Engine::Ref<Engine::GameObject> parentSoundBox);
    Engine::Routine playAnimations(std::string path1);
    bool judging_ = false;
};

}  // namespace Quendle::WordBuilder
