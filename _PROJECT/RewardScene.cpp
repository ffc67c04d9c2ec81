/*
 * Runs the screen where a learner picks a sticker after a level, and the screen shown when there
 * is none to pick. Start reads the sticker book, then DisplayRewards sets up the buttons from its
 * flags. A click uploads the sticker, marks it on the device, starts the flight into the book and
 * leaves once that flight is over; `rewardsDisplayed` and `leaving_` keep further clicks from
 * doing so again. The small components animate on their own in Update, driven by the animator
 * state or by elapsed time.
 */
#include "_PROJECT/RewardScene.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/HubNavigation.h"
#include "_PROJECT/HubResources.h"
#include "_PROJECT/HubSounds.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFiles.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/store/Preferences.h"

#include <algorithm>
#include <cmath>

namespace Quendle::Container {

namespace {

// The rewards file is written under this name from the preferences, whereas the upload and the
// sticker record go by the User's own Username.
std::string CurrentUsername() { return Engine::Store::Preferences::Instance().GetString("CurrentUsername"); }
// Levels count from 1 and positions from 0, so level 1 is the first entry; a level outside the
// book gives null. The pointer leads into the given book and must not outlive it or a change to
// its lists.
std::vector<bool>* FlagsOf(JsonObjects::JsonReward& book, int level) {
    if (level < 1 || static_cast<std::size_t>(level) > book.levels.size()) return nullptr;
    return &book.levels[static_cast<std::size_t>(level - 1)].rewards;
}

// The sound is a position from 0. The -1 that Start leaves for a sound it did not find is refused
// here, so an unknown sound gives null like an unknown level.
std::vector<bool>* FlagsOf(JsonObjects::JsonStage2Reward& book, int level, int soundIndex) {
    if (level < 1 || static_cast<std::size_t>(level) > book.levels.size() || soundIndex < 0) return nullptr;
    auto& sounds = book.levels[static_cast<std::size_t>(level - 1)].sounds;
    if (static_cast<std::size_t>(soundIndex) >= sounds.size()) return nullptr;
    return &sounds[static_cast<std::size_t>(soundIndex)].rewards;
}

// Rewards count from 1: reward 3 sets the flag at position 2. False means that nothing was marked,
// which RecordSticker takes as a reason not to write. Marking a sticker that is already earned
// succeeds and changes nothing.
bool Mark(std::vector<bool>* flags, int reward) {
    if (!flags || reward < 1 || static_cast<std::size_t>(reward) > flags->size()) return false;
    (*flags)[static_cast<std::size_t>(reward - 1)] = true;
    return true;
}

}  // namespace

// The sound is part of the name on stage 2 alone; elsewhere the argument is ignored. Stage 3,
// level 5, number 2 gives "Assets/_PROJECT/Sprites/Rewards/Stage3/stage3_level5_2.png". The number
// starts at 1, like the reward number of a click.
std::string RewardSceneScript::RewardPictureKey(int stage, int level, const std::string& sound, int number) {
    if (stage == 2)
        return Engine::Format("Assets/_PROJECT/Sprites/Rewards/Stage{0}/stage{1}_level{2}_{3}_{4}.png", stage, stage, level,
                              StickerSound(sound), number);
    return Engine::Format("Assets/_PROJECT/Sprites/Rewards/Stage{0}/stage{1}_level{2}_{3}.png", stage, stage, level, number);
}

// The level, stage and sound are copied first because all the later steps read them from the
// members. ReadJson has to run before DisplayRewards, which works on the book it fills, while the
// buttons do not wait for the pictures.
void RewardSceneScript::Start() {
    const User& user = User::Instance();
    level = user.CurrentLevel;
    stage = user.Stage;
    chosenSound = user.ChosenSound;
    if (auto* upkeep = updateLocalScores.Get()) upkeep->SetLevelInfo();
    if (stage == 2) {
        // Stays -1 when the level has no sound list or the chosen sound is not in it. LevelFlags
        // then returns null, and DisplayRewards hides the buttons and shows Home instead.
        soundIndex = -1;
        const auto& sounds = GlobalData::Instance().allSounds;
        if (auto list = sounds.find(Engine::Format("level{0}", level)); list != sounds.end())
            if (auto found = std::find(list->second.begin(), list->second.end(), chosenSound); found != list->second.end())
                soundIndex = static_cast<int>(found - list->second.begin());
    }
    ReadJson();
    StartRoutine(LoadRewardImages());
    DisplayRewards();
    // The level's score is kept whatever the sticker book holds.
    if (auto* upkeep = updateLocalScores.Get()) {
        upkeep->UpdateLevelInfo();
        upkeep->SendLevelScoresToServer();
    }
}

// Fills the book for the current stage: the learner's file if it can be read, otherwise the empty
// book. If that cannot be loaded either, the member keeps what it held. The warning at the end is
// reached just when the learner's file was not used.
void RewardSceneScript::ReadJson() {
    std::string why;
    if (stage == 2) {
        if (auto book = ReadStage2RewardsFile(why)) {
            stage2Map = *book;
            return;
        }
        if (auto empty = LoadEmptyStage2Rewards()) stage2Map = *empty;
    } else {
        if (auto book = ReadRewardsFile(stage, why)) {
            map = *book;
            return;
        }
        if (auto empty = LoadEmptyRewards(stage)) map = *empty;
    }
    Engine::Log::Warning("The stickers are shown from the empty book: " + why);
}

// Points into the member books, so the result must be fetched again after ReadJson has replaced
// them.
std::vector<bool>* RewardSceneScript::LevelFlags() { return stage == 2 ? FlagsOf(stage2Map, level, soundIndex) : FlagsOf(map, level); }

Engine::Routine RewardSceneScript::LoadRewardImages() {
    for (std::size_t i = 0; i < rewardImages.size(); ++i) {
        auto load = Engine::Assets::Store::Instance().LoadSprite(
            RewardPictureKey(stage, level, chosenSound, static_cast<int>(i) + 1));
        // Waiting inside the loop loads the pictures one after another, and a failed one does not
        // stop those that follow.
        co_await Engine::Completion(load);
        if (!load->Succeeded()) Engine::Log::Warning("A sticker picture could not be loaded: " + load->Error());
        // The image is looked up after the wait, so that no raw pointer is held while the routine
        // is suspended.
        if (auto* image = rewardImages[i].Get()) image->SetSprite(load->Result());
    }
}

// Sets each button from the flag at the same position. Without flags it offers nothing, which
// hides the buttons and brings up Home.
void RewardSceneScript::DisplayRewards() {
    rewardsDisplayed = true;
    std::vector<bool>* flags = LevelFlags();
    if (!flags) Engine::Log::Warning(Engine::Format("The sticker book has no stickers of stage {0}, level {1}", stage, level));
    // The smaller of the two counts, so that neither list is read past its end: 5 flags and 4
    // buttons offer 4 stickers.
    const std::size_t offered = flags ? std::min(flags->size(), rewardButtons.size()) : 0;
    if (flags && flags->size() > rewardButtons.size())
        Engine::Log::Warning(Engine::Format("Level {0} offers {1} stickers; the first {2} are shown", level,
                                            static_cast<int>(flags->size()), static_cast<int>(rewardButtons.size())));
    // Home shows once there is nothing left to pick: a level whose stickers are all earned, or
    // one that offers none, must not leave the learner without a way on.
    bool allEarned = true;
    // Just the offered stickers count: with 5 flags and 4 buttons, an unearned fifth does not hold
    // Home back. With none offered the loop does not run and the value stays true.
    for (std::size_t i = 0; i < offered; ++i) allEarned = allEarned && (*flags)[i];
    if (allEarned)
        if (auto* home = HomeButton.Get()) {
            home->alpha = 1;
            home->interactable = true;
        }
    for (std::size_t i = 0; i < rewardButtons.size(); ++i) {
        auto* button = rewardButtons[i].Get();
        if (!button) continue;
        // The loop covers all buttons, not just the offered ones, so that surplus buttons are
        // switched off.
        if (i >= offered) {
            button->gameObject().SetActive(false);
            continue;
        }
        // An earned sticker gets its star and can no longer be clicked, but it still goes on to
        // the reveal below with the others.
        if ((*flags)[i]) {
            if (i < rewardStars.size())
                if (auto* star = rewardStars[i].Get()) star->alpha = 1;
            button->interactable = false;
        }
        // Opened by the first offered button; the later ones find alpha no longer 0. With nothing
        // offered the container is left as it is.
        if (auto* container = rewardContainer.Get(); container && container->alpha == 0) {
            container->alpha = 1;
            container->interactable = true;
        }
        if (auto* controller = button->GetComponent<AnimationControler>()) controller->RevealRewards(static_cast<int>(i) + 1);
    }
}

void RewardSceneScript::OnRewardClicked(int reward) {
    // One sticker per finished level: a second click while the first is on its way gives none.
    if (!rewardsDisplayed || leaving_) return;
    const User& user = User::Instance();
    // The sound goes into the name on stage 2 alone; the other stages pass an empty one.
    const std::string name = FormatStickerName(stage, level, stage == 2 ? chosenSound : std::string(), reward);
    // The upload is started and not waited for, so the sticker is recorded on the device whatever
    // becomes of the request.
    StartRoutine(Network::Instance().MakeRequest(ApiRequest(user.Username, StickerDto(name), RequestTypes::SET_STICKERS, nullptr)));
    RecordSticker(reward);
    if (auto* container = rewardContainer.Get()) {
        container->alpha = 0;
        container->interactable = false;
    }
    rewardsDisplayed = false;
    // The sticker is seen going into the book before the scene leaves.
    auto* flight = stickerFlight.Get();
    // A reward of 0 turns into a huge unsigned index here, which the bounds check on the next line
    // rejects, so no picture is taken for it.
    auto index = static_cast<std::size_t>(reward - 1);
    auto* picture = index < rewardImages.size() ? rewardImages[index].Get() : nullptr;
    if (flight && picture) flight->Fly(picture->sprite(), picture->transform().position());
    // Must come after Fly: LeaveAfterFlight waits while the flight is under way, and would leave
    // at once if it had not begun.
    LeaveRewardsScene();
}

// Works in order: read the book, mark the sticker, write the file, then bring the user and the
// sticker record in line. A step that fails ends it there, so memory does not show a sticker that
// the file lacks.
void RewardSceneScript::RecordSticker(int reward) {
    // The book on the device: the rewards file read again (the one shown when it cannot be).
    std::string why, text;
    std::shared_ptr<JsonObjects::JsonReward> book;
    std::shared_ptr<JsonObjects::JsonStage2Reward> book2;
    if (stage == 2) {
        book2 = ReadStage2RewardsFile(why);
        // A copy, so the mark goes into the book being written and not into the one the scene
        // shows.
        if (!book2) book2 = std::make_shared<JsonObjects::JsonStage2Reward>(stage2Map);
        // A level, sound or reward outside the book ends the method before the file is touched.
        if (!Mark(FlagsOf(*book2, level, soundIndex), reward)) return;
        text = Engine::Json::ToJson(*book2);
    } else {
        book = ReadRewardsFile(stage, why);
        if (!book) book = std::make_shared<JsonObjects::JsonReward>(map);
        if (!Mark(FlagsOf(*book, level), reward)) return;
        text = Engine::Json::ToJson(*book);
    }
    if (!WriteUserFile(CurrentUsername(), RewardsFileName(stage), text)) return;

    // The sticker book drawn from the user and his sticker record show it too, until the
    // back-end's list (which the upload brings it into) is read again.
    User& user = User::Instance();
    // The user's books and the sticker record are updated just when the stage played is the active
    // one; the rewards file has been written by then in either case.
    if (user.Stage != user.ActiveStage) return;
    if (stage == 2) user.Stage2Rewards = book2;
    else user.Rewards = book;
    auto& store = FileManager::Instance();
    // The record holds the books of all four stages, so it is loaded first and a single book is
    // replaced. Saving a fresh record would drop the other three; if none can be loaded, they
    // start out null.
    Models::StickerData record = store.LoadStickers(user.Username, stage).value_or(Models::StickerData{});
    switch (stage) {
        case 1: record.stage1Stickers = book; break;
        case 2: record.stage2Stickers = book2; break;
        case 3: record.stage3Stickers = book; break;
        default: record.stage4Stickers = book; break;
    }
    store.SaveStickers(user.Username, record, stage);
}

// Leaves without giving a sticker. Clearing `rewardsDisplayed` makes a reward click that still
// arrives do nothing.
void RewardSceneScript::OnHomeClicked() {
    if (leaving_) return;
    if (auto* container = rewardContainer.Get()) {
        container->alpha = 0;
        container->interactable = false;
    }
    rewardsDisplayed = false;
    LeaveRewardsScene();
}

// Both ways out end here, and the flag lets the leaving routine start once, however many clicks
// arrive.
void RewardSceneScript::LeaveRewardsScene() {
    if (leaving_) return;
    leaving_ = true;
    StartRoutine(LeaveAfterFlight());
}

Engine::Routine RewardSceneScript::LeaveAfterFlight() {
    // The lambda captures this local reference by value and does not use the scene's `this`. If
    // the flight component is missing or gone, the condition is false and the scene leaves without
    // waiting.
    Engine::Ref<StickerFlight> flight = stickerFlight;
    Engine::While landing([flight] {  // named: see Routine.h on lambda temporaries
        auto* f = flight.Get();
        return f && f->flying();
    });
    co_await landing;
    co_await LeaveLevelEnd();
}

// ---- the reveal's look and the sticker's flight

void RevealMotion::Update() {
    auto* animator = GetComponent<Engine::Animator>();
    if (!animator) return;
    // True for a state name that begins with "RevealReward", whatever number follows;
    // AnimationControler builds its names with this prefix.
    const bool revealing = animator->currentStateName().rfind("RevealReward", 0) == 0;
    // Compares the entry count and not the name, so playing the same state a second time counts as
    // a new reveal.
    if (revealing && animator->stateEntryCount() != seenEntries_) {
        seenEntries_ = animator->stateEntryCount();
        // One sound for the stickers that turn up together.
        static std::int64_t soundedFrame = -1;
        // The static is shared by all instances: when three buttons begin in one frame, the first
        // plays the sound and the others see the same frame number.
        const std::int64_t frame = Engine::Runtime::Current().frameCount();
        if (soundedFrame != frame) HubSounds::Play(HubSounds::kReveal);
        soundedFrame = frame;
    }
    // Outside a reveal t is 1, which gives the resting pose: full size and no turn.
    const double t = revealing ? std::clamp(animator->normalizedTime(), 0.0, 1.0) : 1.0;
    // Grows with an overshoot that settles (an ease-out-back), turning from -12 degrees.
    const double c = 1.7, u = t - 1;
    // At t = 0, u is -1 and the sum is 1 - 2.7 + 1.7 = 0, which is raised to 0.05 so the scale
    // stays above zero. At t = 0.5 it is 1 - 0.3375 + 0.425 = 1.0875, past full size, with a turn
    // of -6 degrees; at t = 1 it is exactly 1.
    const float grow = static_cast<float>(std::max(0.05, 1 + (c + 1) * u * u * u + c * u * u));
    transform().SetLocalScale({grow, grow, 1});
    transform().SetLocalRotationZ(static_cast<float>(-12 * (1 - t)));
}

// Setting `elapsed_` to 0 is what starts the motion in Update. Without a flyer image or a book
// nothing changes, so no flight begins.
void StickerFlight::Fly(std::shared_ptr<const Engine::Assets::Sprite> picture, Engine::Vector3 from) {
    auto* image = flyer.Get();
    if (!image || !book) return;
    image->SetSprite(std::move(picture));
    image->gameObject().SetActive(true);
    image->transform().SetPosition(from);
    // Kept apart because the image itself moves: each frame computes the position from the start
    // and not from the last position.
    from_ = from;
    elapsed_ = 0;
    landed_ = false;
}

void StickerFlight::Update() {
    // A negative time means idle. From 0 to `seconds` the picture flies, and after that the book
    // bounces for `landing` more seconds.
    if (elapsed_ < 0) return;
    auto* image = flyer.Get();
    auto* target = book.Get();
    if (!image || !target) {
        // Either end has gone, so the flight is given up instead of being left unfinished.
        elapsed_ = -1;
        return;
    }
    elapsed_ += Engine::Runtime::Current().unscaledDeltaTime();
    const Engine::Vector3 to = target->transform().position();
    if (elapsed_ < seconds) {
        // An arc: up and across, shrinking towards the book.
        const float t = static_cast<float>(elapsed_ / seconds);
        // Starts and ends gently: 0, 0.5 and 1 map to themselves, with no speed at the ends. The
        // lift is 0 at both ends and 220 at t = 0.5, so the path begins at the start position and
        // ends at the book.
        const float ease = t * t * (3 - 2 * t);
        const float lift = 4 * t * (1 - t) * 220;
        image->transform().SetPosition({from_.x + (to.x - from_.x) * ease, from_.y + (to.y - from_.y) * ease + lift, 0});
        // Shrinks from 1 to 0.3 while making one full turn; halfway the size is 0.65 and the turn
        // 180 degrees.
        const float size = 1 - 0.7f * ease;
        image->transform().SetLocalScale({size, size, 1});
        image->transform().SetLocalRotationZ(360 * ease);
        return;
    }
    // The bounce takes several frames, so the flag keeps the sound and the hiding to once per
    // flight.
    if (!landed_) {
        landed_ = true;
        image->gameObject().SetActive(false);
        HubSounds::Play(HubSounds::kIntoBook);
    }
    const double after = elapsed_ - seconds;
    // Half a sine wave: the scale goes from 1 to 1.25 in the middle and back to 1. The cap at 1.0
    // stops a late frame from running into the negative half.
    const float bounce = 1 + 0.25f * static_cast<float>(std::sin(std::min(1.0, after / landing) * 3.14159265));
    target->transform().SetLocalScale({bounce, bounce, 1});
    if (after >= landing) {
        // Sets exactly 1, since the sine of a rounded pi leaves a tiny remainder, and then goes
        // back to idle.
        target->transform().SetLocalScale({1, 1, 1});
        elapsed_ = -1;
    }
}

// ---- the reveal animations

void AnimationControler::Start() { anim = GetComponent<Engine::Animator>(); }

Engine::Animator* AnimationControler::Anim() {
    // The reward scene may ask for a reveal before this component's own start.
    if (!anim) anim = GetComponent<Engine::Animator>();
    return anim.Get();
}

void AnimationControler::RevealRewards(int reward) {
    Engine::Log::Info("Play animation");
    // The number is the button's position plus 1, so the first button plays "RevealReward1". Keep
    // the prefix in step with the test in RevealMotion::Update, or the reveal loses its growth and
    // sound.
    if (auto* a = Anim()) a->Play(Engine::Format("RevealReward{0}", reward));
}

void AnimationControler::RevealRewardsBack(int reward) {
    if (auto* a = Anim()) a->Play(Engine::Format("RevealReward{0}", reward));
}

void RewardEvents::DisableBackground() {
    if (auto* canvas = backgroundPanel.Get()) canvas->SetEnabled(false);
}

void RewardEvents::EnableBackground() {
    if (auto* canvas = backgroundPanel.Get()) canvas->SetEnabled(true);
}

void RewardEvents::RegisterOperations() {
    // Lets callers ask for the registration repeatedly: the first call registers both operations,
    // later ones return at once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Engine::Operations::Register<RewardEvents>("DisableBackground", &RewardEvents::DisableBackground);
    Engine::Operations::Register<RewardEvents>("EnableBackground", &RewardEvents::EnableBackground);
}

// ---- the no-reward screen

std::string ReturnToGameSelect::IconKey(int n) { return Engine::Format("Assets/_PROJECT/Sprites/NoRewardsScreen/icon-{0}.png", n); }

void ReturnToGameSelect::Start() {
    // Update does nothing until SwapRewardImage sets this, so the picture stays at its smallest
    // size while it loads.
    active = false;
    if (auto* image = rewardImage.Get()) image->transform().SetLocalScale({minSize, minSize, 0});
    StartRoutine(SwapRewardImage());
}

Engine::Routine ReturnToGameSelect::SwapRewardImage() {
    // Both ends are included, so the choice is one of icon-1.png to icon-4.png; a different number
    // of pictures needs a change here.
    const int n = Engine::Runtime::Current().random().RangeInclusive(1, 4);
    auto load = Engine::Assets::Store::Instance().LoadSprite(IconKey(n));
    co_await Engine::Completion(load);
    // An icon that cannot be loaded is never shown; the screen's button still leads on.
    if (!load->Succeeded()) {
        Engine::Log::Warning("The no-reward picture could not be loaded: " + load->Error());
        co_return;
    }
    // The sprite is set before `active`, so that growth begins with the picture already in place.
    if (auto* image = rewardImage.Get()) image->SetSprite(load->Result());
    active = true;
}

void ReturnToGameSelect::Update() {
    auto* image = rewardImage.Get();
    if (!active || !image) return;
    // Covers a share of the remaining distance equal to the frame time: 0.02 seconds moves 2
    // percent of the way. The cap at 1 makes a frame longer than a second land on `maxSize` and
    // not beyond it.
    const float step = std::min(1.0f, static_cast<float>(Engine::Time::deltaTime()));
    Engine::Vector3 scale = image->transform().localScale();
    scale.x += (maxSize - scale.x) * step;
    scale.y += (maxSize - scale.y) * step;
    scale.z = 0;
    // The scale nears its end ever more slowly: close enough counts as there.
    if (std::abs(maxSize - scale.x) < 0.001f) {
        // Start gives x and y the same scale and both grow by the same rule, so testing x is
        // enough to settle both. Clearing `active` ends the work done each frame.
        scale.x = scale.y = maxSize;
        active = false;
    }
    image->transform().SetLocalScale(scale);
}

void ReturnToGameSelect::Return() {
    // A second click finds the flag set and does not start LeaveLevelEnd again. Leaving does not
    // depend on the picture having loaded.
    if (leaving_) return;
    leaving_ = true;
    StartRoutine(LeaveLevelEnd());
}

}  // namespace Quendle::Container
