/*
 * Brings a level from its stored documents to a playable scene, and takes the learner back to the
 * menu when that fails. StartScene copies the user's stage, level and sound into GlobalData,
 * starts the document and background loads side by side and waits only for the documents. The
 * ticker, progress bar and score keeper follow that wait because they are set up from what
 * JSONReader then holds. documentsRead_ carries the outcome of the load back to StartScene, while
 * filmShowing_ and sleepBeforeFilm_ let OnDestroy undo what playTutorial changed.
 */
#include "Submodules/QDL_SM/MainSceneScript.h"

#include "Submodules/QDL_SM/GlobalData.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"

namespace Quendle::SoundManipulation {

using Engine::Assets::Store;

namespace {

// The project prefix goes in without a separator of its own. Kind "words" with stage 2 ends in
// "JSONFiles/words_stage2.json".
std::string DocumentKey(const char* kind, int stage) {
    return Engine::Format("Assets/{0}Addressable_Resources/JSONFiles/{1}_stage{2}.json", GlobalData::superProjectString(),
                          kind, stage);
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Changes the opacity only; the group's object stays active, unlike with SetShown.
template <typename T>
void SetAlpha(const Engine::Ref<T>& group, float alpha) {
    if (auto* g = group.Get()) g->alpha = alpha;
}

}  // namespace

void MainSceneScript::Start() { StartRoutine(StartScene()); }

Engine::Routine MainSceneScript::StartScene() {
    SetShown(loading, true);
    const auto& user = Container::User::Instance();
    // GlobalData and the two members are filled before the loads start: loadJsonFiles picks its
    // entries by `level` and, in stage 2, by GlobalData's sound.
    GlobalData::SetStage(user.Stage);
    GlobalData::SetLevel(user.CurrentLevel);
    GlobalData::SetSound(user.ChosenSound);
    stage = GlobalData::Stage();
    level = GlobalData::Level();

    Engine::RoutineHandle documents = StartRoutine(loadJsonFiles());
    // Not awaited, so a slow or missing picture does not hold up the level. Level 3 of stage 1
    // asks for "soundman_bg_3" in the folder "Stage1/SMStage1Backgrounds".
    StartRoutine(LoadBackground(Engine::Format("Assets/Submodules/QDL_SM/Addressable_Resources/Sprites/Stage{0}/"
                                               "SMStage{0}Backgrounds",
                                               stage),
                                Engine::Format("soundman_bg_{0}", level)));
    co_await documents;
    // With the flag still false, loadJsonFiles has already sent the learner to the menu, and
    // nothing below may work on a chain that was not read.
    if (!documentsRead_) co_return;

    // The turn to start from: where the learner left this level, when it is a turn of its chain.
    GlobalData::SetQuestion(GlobalData::StoredResumeIndex(JSONReader::Questions().size()));

    // Needed before LoadPrefab runs, which derives the ticker's scale from it.
    width = CameraHalfWidth();
    const int reels = static_cast<int>(JSONReader::SoundCodes().size());
    // The number of reels picks the template: four reels load "Ticker4". The setup below does not
    // wait for it, and LoadPrefab itself takes the loading indicator down.
    StartRoutine(LoadPrefab(Engine::Format("Assets/{0}Addressable_Resources/Prefabs/Ticker{1}",
                                           GlobalData::superProjectString(), reels),
                            canvas.Get() ? Engine::Ref<Engine::GameObject>(&canvas->gameObject()) : nullptr,
                            Engine::Vector3{0, 0, 0}, true));

    progressBarContainer = Engine::FindObjectOfType<ProgressBarContainer>(true);
    if (auto* bar = progressBarContainer.Get()) {
        bar->show();
        // The resume index doubles as the number of turns done: five words and index 2 give a bar
        // of four turns with two filled.
        bar->initialize(static_cast<int>(JSONReader::Questions().size()), GlobalData::Question());
    }
    scoringScript = Engine::FindObjectOfType<SaveScoreScript>();
    // Comes after the documents and SetQuestion, because the keeper reads the chain, the reel
    // count and the resume index to choose between a stored attempt and a new one.
    if (auto* keeper = scoringScript.Get()) keeper->InitializeScore();

    if (auto* b = skip.Get()) b->gameObject().SetActive(false);
    if (auto* b = tutorial.Get()) b->interactable = false;
    if (auto* b = reset.Get()) b->SetEnabled(false);
}

// Every early exit goes through LeaveWith or Leave and keeps documentsRead_ false. The chain is
// read first, then the sounds, then the words the chain refers to.
Engine::Routine MainSceneScript::loadJsonFiles() {
    stage = Container::User::Instance().Stage;
    auto& store = Store::Instance();
    auto questions = store.LoadText(DocumentKey("questions", stage));
    auto sounds = store.LoadText(DocumentKey("sounds", stage));
    // Both loads are under way before the wait begins. It waits for them to be done, not to
    // succeed, so a failure is sorted out by the loop below.
    Engine::Until both([questions, sounds] { return questions->IsDone() && sounds->IsDone(); });
    co_await both;
    for (const auto& load : {questions, sounds})
        if (!load->Succeeded()) {
            LeaveWith("The level's documents could not be loaded: " + load->Error());
            co_return;
        }
    JSONReader::SetJsonFileQuestions(*questions->Result());
    // A stage-2 level has entries per sound, so the sound is needed to choose one; the other
    // stages pass none.
    const bool haveChain = JSONReader::ReadInJSONQuestions(
        stage, level, stage == 2 ? std::optional<std::string>(GlobalData::Sound()) : std::nullopt);
    JSONReader::SetJsonFileSounds(*sounds->Result());
    const bool haveSounds = JSONReader::ReadInJSONSounds(stage, level);
    if (!haveChain || !haveSounds) {
        // The reader has logged why (a document it cannot read, one for another stage, or no
        // entry for the level): that line is the error, and no other is added to it.
        Leave();
        co_return;
    }
    // A question names the stage whose words document holds its word, so a stage-3 level needs
    // words_stage1 to words_stage3. Each document is set and read before the next is asked for.
    for (int k = 1; k <= stage; ++k) {
        auto words = store.LoadText(DocumentKey("words", k));
        co_await Engine::Completion(words);
        if (!words->Succeeded()) {
            LeaveWith("The level's documents could not be loaded: " + words->Error());
            co_return;
        }
        JSONReader::SetJsonFileWords(*words->Result());
        // One the reader cannot take (it has said why) would only show up later as words
        // missing from the chain.
        if (!JSONReader::ReadInJSONWords(k)) {
            Leave();
            co_return;
        }
    }
    JSONReader::DropUnplayableQuestions();
    // Counted after the drop. A turn changes one word into the next, so two words are the least
    // that can be played and make one turn.
    if (JSONReader::Questions().size() < 2) {
        LeaveWith(Engine::Format("Stage {0} level {1} has no pair of words to play", stage, level));
        co_return;
    }
    documentsRead_ = true;
}

Engine::Routine MainSceneScript::LoadBackground(std::string atlas, std::string sprite) {
    // A sprite atlas is a folder of pictures: its sprite "name" is the file "name.png" in it.
    auto load = Store::Instance().LoadSprite(atlas + "/" + sprite + ".png");
    co_await Engine::Completion(load);
    if (!load->Succeeded()) {
        Engine::Log::Warning("The level's background is missing: " + load->Error());
        co_return;
    }
    if (auto* image = background.Get()) image->SetSprite(load->Result());
    // Released only after the image has been given the sprite.
    Store::Instance().Release(load);
}

Engine::Routine MainSceneScript::LoadPrefab(std::string path, Engine::Ref<Engine::GameObject> parent,
                                            Engine::Vector3 vect, bool scale) {
    auto load = Store::Instance().LoadTemplate(path);
    co_await Engine::Completion(load);
    if (!load->Succeeded()) {
        LeaveWith("The ticker could not be made: " + load->Error());
        co_return;
    }
    Engine::GameObject* made = Engine::Instantiate(path, vect, 0);
    if (!made) {
        LeaveWith("The ticker could not be made from " + path);
        co_return;
    }
    made->SetParent(parent.Get(), false);
    // Set after the parent, since a local position is measured from it.
    made->transform().SetLocalPosition(vect);
    ticker = made;
    // Half a view of 6 units gives 6 / 7.5 = 0.8 and shrinks the ticker to 80 percent; 9 units
    // give 1.2 and leave its size alone. The world position is read before scaling and written
    // back after it, so the ticker stays where it was.
    const float factor = width / 7.5f;
    if (scale && factor < 1) {
        auto position = made->transform().position();
        made->transform().SetLocalScale({factor, factor, 1});
        made->transform().SetPosition(position);
    }
    SetShown(loading, false);
}

Engine::Routine MainSceneScript::playAudio(std::string path) {
    if (auto* source = zovAudio.Get(); source && source->isPlaying()) {
        Engine::Ref<Engine::Media::AudioSource> audio(source);
        // The condition holds a reference, not the raw pointer, so a source destroyed during the
        // wait ends it.
        Engine::While speaking([audio] { return audio.Get() && audio->isPlaying(); });
        co_await speaking;
    }
    auto load = Store::Instance().LoadAudio(path);
    co_await Engine::Completion(load);
    if (!load->Succeeded()) {
        Engine::Log::Warning("A line of the guide is missing and is skipped: " + load->Error());
        co_return;
    }
    // Looked up again, as the source may have gone while the routine was waiting.
    auto* source = zovAudio.Get();
    if (!source) co_return;
    source->SetClip(load->Result());
    source->Play();
    co_await Engine::Seconds(load->Result()->length);
}

Engine::Routine MainSceneScript::playTutorial() {
    SetAlpha(canvas, 0);
    if (auto* guide = zov.Get()) guide->gameObject().SetActive(false);
    SetAlpha(tutorialCanvas, 1);
    SetShown(tutorialPanel, true);
    if (auto* b = skip.Get()) b->gameObject().SetActive(true);

    // Nothing waits between stopping the time and raising the flag, so OnDestroy finds either all
    // of these changes made or none. The earlier sleep setting is kept to be put back.
    Engine::Time::SetTimeScale(0);
    sleepBeforeFilm_ = Engine::Media::KeepScreenAwake();
    filmShowing_ = true;
    Engine::Ref<Engine::Media::VideoPlayer> film = tutorialVid;
    if (auto* player = film.Get()) {
        player->Stop();
        player->Play();
        // The film ends paused (at its end or by the skip button); one that cannot start ends at once.
        Engine::Until ended([film] {
            auto* p = film.Get();
            return !p || p->isPaused() || (!p->isPlaying() && !p->isStarting());
        });
        co_await ended;
        if (auto* p = film.Get(); p && !p->lastError().empty())
            Engine::Log::Warning("The tutorial film could not be shown: " + p->lastError());
        // A film paused at its end keeps its last frame on the screen: stopped, it shows none.
        if (auto* p = film.Get()) p->Stop();
    }

    SetShown(tutorialPanel, false);
    SetAlpha(canvas, 1);
    // The guide is found again through the animator, which the film's hiding did not change.
    if (auto* guide = zov.Get()) guide->gameObject().SetActive(true);
    SetAlpha(tutorialCanvas, 0);
    if (auto* b = skip.Get()) b->gameObject().SetActive(false);
    Engine::Media::RestoreScreenSleep(sleepBeforeFilm_);
    Engine::Time::SetTimeScale(1);
    filmShowing_ = false;
}

// Covers a scene left while playTutorial is still waiting for the film; clearing the flag keeps
// the restoring to one time.
void MainSceneScript::OnDestroy() {
    if (!filmShowing_) return;
    filmShowing_ = false;
    Engine::Media::RestoreScreenSleep(sleepBeforeFilm_);
    Engine::Time::SetTimeScale(1);
}

void MainSceneScript::TutorialOnClick() {
    if (auto* keeper = scoringScript.Get()) keeper->TutorialPlayed();
    StartRoutine(playTutorial());
}

// Pausing is enough: playTutorial's wait ends on a paused player, and that routine then hides the
// film and restores the play.
void MainSceneScript::SkipOnClick() {
    if (auto* player = tutorialVid.Get()) player->Pause();
}

// Also the way out when a level cannot start, through Leave. In the hub the menu opened is the one
// for the user's stage.
void MainSceneScript::HomeOnClick() {
    if (!GlobalData::inSuperProject()) {
        Engine::SceneManager::LoadScene(GlobalData::superProjectString() + "Scenes/StageSelectorScene");
        return;
    }
    Container::GlobalData::Instance().LastPlayedGame = "";
    Engine::SceneManager::LoadScene(Container::Scenes::GameSelect(Container::User::Instance().Stage));
}

void MainSceneScript::LeaveWith(const std::string& error) {
    Engine::Log::Error(error);
    Leave();
}

void MainSceneScript::Leave() {
    SetShown(loading, false);
    HomeOnClick();
}

void MainSceneScript::Update() {
    auto* indicator = loading.Get();
    if (!indicator || !indicator->activeInHierarchy()) return;
    // It swells to twice its size and stays there, trembling slightly.
    auto& t = indicator->transform();
    auto s = t.localScale();
    // From 1 it takes about 100 calls to reach 2, then the steps alternate around 2. The step is
    // fixed per call, so the speed follows the frame rate.
    const float step = s.x < 2 ? 0.01f : -0.01f;
    t.SetLocalScale({s.x + step, s.y + step, s.z});
}

}  // namespace Quendle::SoundManipulation
