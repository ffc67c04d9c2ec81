// The two screens at the end of a level. "RewardScene": the level's stickers offered (those
// earned already marked), one picked and uploaded, and the level's score brought up to date;
// "GameEndScreen": a short screen without reward. Both lead back to the level's game menu, or
// once, when every game of the level has been played, to the level's outro video.
#pragma once
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/UpdateLocalScores.h"
#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace Quendle::Container {

class StickerFlight;

class RewardSceneScript final : public Engine::Behaviour {
public:
    // Set in the scene, in sticker order.
    std::vector<Engine::Ref<Engine::Ui::Button>> rewardButtons;
    std::vector<Engine::Ref<Engine::Ui::Image>> rewardImages;
    std::vector<Engine::Ref<Engine::Ui::CanvasGroup>> rewardStars;  // the mark of an earned sticker
    Engine::Ref<Engine::Ui::CanvasGroup> rewardContainer;
    Engine::Ref<Engine::Ui::CanvasGroup> HomeButton;
    Engine::Ref<UpdateLocalScores> updateLocalScores;
    // Shows the picked sticker going into the book; the scene leaves once it has landed.
    Engine::Ref<StickerFlight> stickerFlight;

    // Filled at start.
    int level = 0;
    int stage = 0;
    std::string chosenSound;
    int soundIndex = 0;  // stage 2: the chosen sound's place in the level's list
    JsonObjects::JsonReward map;
    JsonObjects::JsonStage2Reward stage2Map;
    bool rewardsDisplayed = false;

    void Start() override;
    // Reads the stage's rewards file; a missing or unreadable one is the stage's empty book.
    void ReadJson();
    void DisplayRewards();
    void Reward1Clicked() { OnRewardClicked(1); }
    void Reward2Clicked() { OnRewardClicked(2); }
    void Reward3Clicked() { OnRewardClicked(3); }
    void OnRewardClicked(int reward);
    void OnHomeClicked();
    void LeaveRewardsScene();

    // "Assets/_PROJECT/Sprites/Rewards/Stage{s}/stage{s}_level{L}_{n}.png", on stage 2 with the
    // sound (in its sticker spelling) before the number.
    static std::string RewardPictureKey(int stage, int level, const std::string& sound, int number);

private:
    Engine::Routine LoadRewardImages();
    // The current level's sticker flags in the book read at start; none when it has no such row.
    std::vector<bool>* LevelFlags();
    void RecordSticker(int reward);
    Engine::Routine LeaveAfterFlight();
    bool leaving_ = false;
};

// Plays the reveal of one reward button on the animator of its own object.
class AnimationControler final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Animator> anim;

    void Start() override;
    void RevealRewards(int reward);
    // Plays the reveal again (the engine's animator plays a state from its start).
    void RevealRewardsBack(int reward);

private:
    Engine::Animator* Anim();
};

// Called by the reveal animations' events: the background is off while a sticker is revealed.
class RewardEvents final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Canvas> backgroundPanel;
    void DisableBackground();
    void EnableBackground();
    // Makes the two operations known to the animation events (once per process).
    static void RegisterOperations();
};

// The look of a reward button's reveal: while its animator plays a "RevealReward" state the
// sticker grows from small to a little past its size and settles, with a turn; the reveal's
// sound plays as the first of them begins.
class RevealMotion final : public Engine::Behaviour {
public:
    void Update() override;

private:
    int seenEntries_ = 0;
};

// A picked sticker's way into the sticker book: a copy of its picture flies in an arc from the
// sticker to the book, shrinking into it; the book bounces as it lands, with a sound.
class StickerFlight final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> flyer;  // the flying copy, hidden while nothing flies
    Engine::Ref<Engine::GameObject> book;  // where it lands
    double seconds = 1.0;                  // the flight
    double landing = 0.4;                  // the book's bounce after it

    void Fly(std::shared_ptr<const Engine::Assets::Sprite> picture, Engine::Vector3 from);
    bool flying() const { return elapsed_ >= 0; }
    void Update() override;

private:
    double elapsed_ = -1;
    Engine::Vector3 from_{};
    bool landed_ = false;
};

// The no-reward screen: a reward picture that grows, and one way back.
class ReturnToGameSelect final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Image> rewardImage;
    float minSize = 2.5f;
    float maxSize = 5;
    bool active = false;

    void Start() override;
    void Update() override;
    void Return();
    static std::string IconKey(int n);  // "Assets/_PROJECT/Sprites/NoRewardsScreen/icon-{0}.png"

private:
    Engine::Routine SwapRewardImage();
    bool leaving_ = false;
};

}  // namespace Quendle::Container
