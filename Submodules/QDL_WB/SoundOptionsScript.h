// The sound-counting activity: clap by clap the learner presses the number of sounds she hears,
// and each right answer lays out that clap's row of sound boxes under its bar (one more box for
// the end of a split vowel). After the last clap it hands over to sound coding.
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

class SoundOptionsScript final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Button> btn1, btn2, btn3, btn4, btn5;
    std::array<Engine::Ref<Engine::Ui::Button>, 5> btns;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<ScoringScript> scoring;
    std::vector<JsonWord> words;
    int sublevel = 0;
    std::vector<std::string> sounding;  // one digit group per clap
    int clapNum = 0;                    // the clap being answered, from 1
    int correctOption = 0;
    bool mistakemake = false;
    int randomNum = 1;
    bool firstBox = true;
    Engine::Ref<Engine::GameObject> go;  // the row built last
    Engine::Ref<Engine::GameObject> zov;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;
    Engine::Ref<Engine::Animator> zovAnim;
    Engine::Ref<Engine::GameObject> progressBarContainer;
    bool playingIntro = false;

    void Start() override;

    void SoundsOnClick(int num);
    void EnableButtons();
    void disableBtns();
    void showBtns(bool show);

    // The row scale and top padding of a word of so many claps (claps 1 to 6).
    static float RowScale(int claps);
    static float RowPadding(int claps);
    // The key of one of Zov's lines: a name holding "/" is folder and file already.
    static std::string LineKey(const std::string& line);

private:
    int ButtonCount() const;
    bool StageOne() const;
    std::string WordSound() const;
    Engine::Routine StartFunction();
    Engine::Routine playIntro();
    Engine::Routine PlayVideo();
    Engine::Routine GetNextCorrectOption();
    Engine::Routine Judge(int num);
    Engine::Routine ShowSoundBoxes(int numSoundBoxes);
    Engine::Routine InstantiateBoxes(std::string img_path);
    Engine::Routine playSoundSelectionError();
    Engine::Routine playConnectedAnimations(std::string path1, std::string path2, std::string word);
    Engine::Routine playWordAudio(std::string word);
    void accountForSmileBoxes(int posSmile);
    void accountForLargeBoxes(int boxIndex, int clap);
    void SetPicture(int num, bool active);
    // Lays the row's boxes out left to right and fits the bar to it.
    void FitRow();
};

}  // namespace Quendle::WordBuilder
