// The ticker: the object made for the level's number of reels. It builds the reels from the
// level's reel options, shades the vowel reels, shows split vowels across two reels, and runs
// the level's turns: each turn shows a start word and an answer word of the chain with their
// pictures, the guide asks the learner to change one into the other, and the learner turns
// reels until they spell the answer and presses submit. A right answer moves the chain on and
// saves the attempt; the last one ends the level with a celebration and hands over to the hub.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Submodules/QDL_SM/QuestionsDocument.h"
#include "Submodules/QDL_SM/WordsDocument.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Quendle::SoundManipulation {

class MainSceneScript;
class ProgressBarContainer;
class SaveScoreScript;
class SlotScript;

class TickerScript final : public Engine::Behaviour {
public:
    // Set in the template.
    Engine::Ref<Engine::Ui::Button> submit;
    Engine::Ref<Engine::Ui::Image> startingImage, answerImage;
    Engine::Ref<Engine::Ui::Canvas> canvas;
    // The scene's reset button, taken from the scene controller.
    Engine::Ref<Engine::Ui::Button> reset;

    int stage = 0, level = 0;
    JsonQuestion starting_question, answer_question;
    std::optional<JsonWord> starting_word, answer_word;
    std::vector<std::string> startingSounds, answerSounds;  // one code per reel
    bool playingAudio = false;        // a submission is being handled
    bool finalWordAnswered = false;   // the pair just answered was the chain's last
    Engine::Ref<MainSceneScript> mainSceneScript;
    Engine::Ref<ProgressBarContainer> progressBarContainer;
    Engine::Ref<SaveScoreScript> scoringScript;
    std::string font;  // the cells' font

    std::vector<Engine::Ref<SlotScript>> slots;  // the reel contents, reel 1 first
    std::vector<int> startingPos;                // each reel's start cell for the current turn
    bool tickerLoaded = false;                   // all reels built
    Engine::Ref<Engine::GameObject> soundOption;  // the last cell made
    bool smile = false;                          // a split vowel is shown
    std::string smileCode;                       // that split vowel's code
    int smileSlotNum = -1;                       // the reel it starts on

    void Start() override;

    // --- the reels
    Engine::Routine SetupTickerSlots();
    std::vector<std::string> generateSlotArray(std::vector<std::string> slotCodes);
    Engine::Routine LoadPrefab(std::string path, Engine::Ref<Engine::GameObject> parent, Engine::Vector3 vect);
    int GetNumberOfSlots() const;
    void CheckSlots();
    void ShadeVowelSlot(bool s2, bool s3, bool s4);
    static bool IsVowel(const std::string& letter);
    // The reset button: every reel back on the turn's start cell.
    void ResetOnClick();
    // After a right answer the reels' cells become the next turn's start cells.
    void AdjustStartingPos();
    Engine::Routine setSmileSound(int startSlot, std::string selectedSmile);
    void unsetSmileSound(int startSlot, const std::string& selectedSmile, bool playAnim);
    bool IsSmile() const { return smile; }
    void SetSmileCode(std::string code) { smileCode = std::move(code); }
    const std::string& GetSmileCode() const { return smileCode; }
    // The reel of a number from 1; none outside the ticker.
    SlotScript* Slot(int reelNumber) const;
    // The letters a code stands for; a code the sounds document lacks is warned about once.
    std::string LettersOf(const std::string& code);

    // --- the turns
    // Loads the pair of the current turn index; false when the chain has no such pair.
    bool loadWords();
    Engine::Routine ShowWordImages();
    Engine::Routine playIntro();
    Engine::Routine PlayWord(JsonQuestion question, JsonWord word);
    Engine::Routine correctAnswer();
    Engine::Routine incorrectAnswer();
    Engine::Routine StartAnimation();
    void StartingWordOnClick();
    void AnswerWordOnClick();
    void SubmitOnClick();
    // Advances the turn index and stores it as the level's resume point.
    void updateProgress();
    std::string AnimationSelector();

    // The guide is giving an instruction or a reaction, or the play is between turns: the
    // pictures do not speak then.
    bool guideBusy() const { return guideBusy_; }

private:
    // The one place that says whether the turn takes presses: the check, help and picture
    // buttons, drawn faded while they are off, and the guide's busy flag. The reels follow
    // their own `active` (a turn in progress, the split vowel's display).
    void AllowPlayInput(bool allowed);
    bool GuideSpeaking() const;
    void SetReelsActive(bool value);
    // After a reset the split-vowel displays follow what the reels now select.
    void RefreshSplitVowels();
    // Every cell of a reel whose code is `code` shows `letters`; with no code, every cell shows
    // its own code's letters.
    void Relabel(int reelNumber, const std::optional<std::string>& code, const std::optional<std::string>& letters);
    void PlaySparkle(int reelNumber, const char* state);

    bool guideBusy_ = true;
    static constexpr float kOffAlpha = 0.45f;
    std::shared_ptr<Engine::Assets::Load<Engine::Assets::Template>> cellTemplate_;
    std::set<std::string> warnedCodes_;
};

// Asset keys of the ticker and its cells; {0} the module prefix.
std::string TickerTemplateKey(int reels);
std::string SoundBoxTemplateKey();
// The cells' font.
std::string CellFontKey();

}  // namespace Quendle::SoundManipulation
