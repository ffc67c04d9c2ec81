/*
 * Runs one level from scene load to the stored result. Start takes the stage, level and sound from
 * the signed-in user and loads the background; when that load reports back, LoadDocuments reads
 * the questions and then the answers, and sets the two flags Update waits for. Update then makes
 * the first row, spawns timed bubbles and starts a question whenever askNextQuestion is set. A
 * correct pop sets that flag again, so the loop runs until no question remains and
 * DisplayNextQuestion ends the level. Sounds take turns through zovActive, while paused and the
 * two routine counts decide what may be pressed.
 */
#include "Submodules/QDL_SnS/MainSceneScript.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Submodules/QDL_SnS/BubbleScript.h"
#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/GumballDisabler.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/SaveScoreScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ScreenSleep.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Bind.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureLoad.h"
#include "engine/ui/Text.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;
using Engine::Ui::LoadPictureInto;

namespace {
Store::Preferences& Prefs() { return Store::Preferences::Instance(); }
std::string UserName() { return Prefs().GetString("CurrentUsername"); }
Container::User& TheUser() { return Container::User::Instance(); }
Random& Rng() { return Runtime::Current().random(); }

// The main camera's orthographic half-height: the scene's world is ten units high.
constexpr float kCameraHalfHeight = 5;

void Tint(const Ref<GameObject>& object, Color color) {
    if (auto* o = object.Get())
        if (auto* image = o->GetComponent<Ui::Image>()) image->color = color;
}

// An unset list, as before the first question, holds no code, so callers need no test of their
// own.
bool Holds(const std::optional<std::vector<std::string>>& list, const std::string& code) {
    return list && std::find(list->begin(), list->end(), code) != list->end();
}
}  // namespace

// The code is the text between the first and second underscore, or up to the end when there is one
// underscore: "Bubble_ai" gives "ai". A name without an underscore gives an empty string.
std::string MainSceneScript::CodeOf(const GameObject& bubble) {
    const std::string& name = bubble.name();
    auto first = name.find('_');
    if (first == std::string::npos) return {};
    auto second = name.find('_', first + 1);
    return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// The result becomes part of picture, animation and folder names, so a changed word here must
// match the assets. Group 2 of type "extra" gives "extra_vowels_grey"; group 3 of type "long" with
// value "rare" gives "long_vowels_red_rare".
std::string MainSceneScript::GetBubbleColour(const JsonAnswer& answer) {
    if (answer.group > 5) return "consonants";
    static const char* extra[] = {"blue", "grey", "purple", "brown", "pink"};
    static const char* other[] = {"yellow", "green", "red", "orange", "blue"};
    std::string colour = answer.type + "_vowels_";
    // The early return above keeps the group at 5 or less, and this test keeps it at 1 or more, so
    // group - 1 stays within the five names. Group 0 adds no colour word.
    if (answer.group >= 1) colour += (answer.type == "extra" ? extra : other)[answer.group - 1];
    // A rare short vowel shares the picture of a common one.
    if (answer.value == "rare" && answer.type != "short") colour += "_rare";
    return colour;
}

// ---------------------------------------------------------------- set-up

void MainSceneScript::Show(const Ref<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void MainSceneScript::SetInteractable(const Ref<Ui::Button>& button, bool value) {
    if (auto* b = button.Get()) b->interactable = value;
}

void MainSceneScript::SetDebugText(const std::string& text) {
    if (!GlobalData::displayDebugText) return;
    if (auto* t = debugText.Get()) t->SetText(text);
}
void MainSceneScript::AppendDebugText(const std::string& text) {
    if (!GlobalData::displayDebugText) return;
    if (auto* t = debugText.Get()) t->SetText(t->text() + text);
}
// Reads the label itself, whether or not debug text is switched on; playQuestion looks in it for
// the last answer time.
std::string MainSceneScript::DebugText() const {
    auto* t = debugText.Get();
    return t ? t->text() : std::string();
}

void MainSceneScript::Start() {
    // Both pictures stay black until OnBackgroundLoaded tints them white, so a half-loaded scene
    // is not seen.
    Tint(background, {0, 0, 0, 1});
    Tint(foreground, {0, 0, 0, 1});
    Show(loading, true);
    for (auto* b : {&home, &replay, &tutorial, &pause, &play, &restart, &restartConfirm, &restartCancel, &skip}) Show(*b, false);
    Show(progressBar, false);
    Show(pausePanel, false);
    Show(restartPanel, false);
    paused = zovActive = bubbleActive = false;

    auto& user = TheUser();
    GlobalData::SetStage(user.Stage);
    GlobalData::SetLevel(user.CurrentLevel);
    GlobalData::SetSound(user.ChosenSound);
    stage = GlobalData::Stage();
    level = GlobalData::Level();

    // A missing object gives an empty button reference, which the code below tests before binding
    // a handler.
    auto buttonOf = [](const Ref<GameObject>& o) { return Ref<Ui::Button>(o ? o->GetComponent<Ui::Button>() : nullptr); };
    homeBtn = buttonOf(home);
    replayBtn = buttonOf(replay);
    tutorialBtn = buttonOf(tutorial);
    pauseBtn = buttonOf(pause);
    playBtn = buttonOf(play);
    restartBtn = buttonOf(restart);
    restartConfirmBtn = buttonOf(restartConfirm);
    restartCancelBtn = buttonOf(restartCancel);
    skipBtn = buttonOf(skip);

    // A user without a stage or level in range (none signed in) has no level to play here.
    if (stage < 1 || stage > GlobalData::NumStages() || level < 1) {
        SceneManager::LoadScene("Scenes/StageSelectorScene");
        return;
    }
    saveScore = FindObjectOfType<SaveScoreScript>();
    spritePath = "Assets/" + GlobalData::superProjectString() + "Addressable_Resources/Sprites/";
    // Stage 2, level 3 gives "Stage2/soundsym_bg_3" under the sprite path; the foreground adds
    // "_front.png" and the background ".jpg".
    std::string base = spritePath + Format("Stage{0}/soundsym_bg_{1}", stage, level);
    // The picture may arrive after the scene has gone, so the callback holds a reference it can
    // test rather than a bare this.
    Ref<MainSceneScript> self(this);
    LoadPictureInto(foreground, base + "_front" + ".png");
    // The level goes on without its picture.
    LoadPictureInto(background, base + ".jpg", [self] {
        if (auto* me = self.Get()) me->OnBackgroundLoaded();
    });

    if (auto* c = canvas.Get()) zovAudio = c->GetComponent<Media::AudioSource>();

    if (auto* b = homeBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::HomeOnClick);
    if (auto* b = replayBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::ReplayOnClick);
    if (auto* b = tutorialBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::TutorialOnClick);
    if (auto* b = pauseBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::PauseOnClick);
    if (auto* b = playBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::PlayOnClick);
    // Cancelling a restart resumes play directly; it does not go back to the pause panel.
    if (auto* b = restartCancelBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::PlayOnClick);
    if (auto* b = restartBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::RestartOnClick);
    if (auto* b = restartConfirmBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::RestartConfirmOnClick);
    if (auto* b = skipBtn.Get()) Ui::Bind(b->onClick, *this, &MainSceneScript::SkipOnClick);

    const auto& device = Runtime::Current().device();
    // Half the visible width in world units, measured against 7.5. A 1024 by 768 screen gives 5 *
    // 1.333 / 7.5 = 0.89, so the buttons shrink to that; a 16:9 screen gives 1.19 and they keep
    // their size. The limit lies at 3:2.
    float f = kCameraHalfHeight * static_cast<float>(device.screenWidth) / static_cast<float>(device.screenHeight) / 7.5f;
    if (f < 1)
        for (auto* b : {&home, &replay, &tutorial, &pause, &skip})
            if (auto* o = b->Get()) o->transform().SetLocalScale({f, f, 1});

    maxSpawnPos = 200;
    spawnPos = Rng().Range(-maxSpawnPos, maxSpawnPos);
    // Later stages and levels shorten the interval, but not below 3 seconds: a bubbleTimer of 5 at
    // stage 2, level 10 gives 5 - 1 = 4. With the default of 2, the floor of 3 decides.
    nextBubbleTime = std::max(3.0f, GlobalData::bubbleTimer - 0.05f * static_cast<float>(stage * level));
    bubbleTimer = nextBubbleTime;
    numBubbles = 0;
    correctAnswers.reset();
    previouslyAsked.clear();
    screenFilled = false;
    // Counts down the bubbles still to come before one is forced to carry a correct code. Exactly
    // 0 forces the next bubble; a negative count forces none until CheckForAnswer sets it again.
    numUntilAnswer = -1;
}

void MainSceneScript::OnBackgroundLoaded() {
    Show(loading, false);
    Tint(background, {1, 1, 1, 1});
    Tint(foreground, {1, 1, 1, 1});
    Show(home, true);
    Show(replay, true);
    Show(tutorial, true);
    Show(progressBar, true);
    if (GlobalData::includePause) Show(pause, true);
    StartRoutine(LoadDocuments());
}

// Each failure leaves for the menu before the flags at the end are set, so Update neither spawns
// nor asks anything on half-read content. The member stage and level used here were fixed in
// Start.
Routine MainSceneScript::LoadDocuments() {
    auto& store = Assets::Store::Instance();
    std::string folder = GlobalData::AssetKey("JSONFiles/");
    auto questions = store.LoadText(Format("{0}questions_stage{1}.json", folder, stage));
    co_await Completion(questions);
    if (!questions->Succeeded()) {
        Log::Error("Failed to load json stage file");
        LeaveForMenu("its questions document could not be loaded (" + questions->Error() + ")");
        co_return;
    }
    JSONReader::SetJsonFileQuestions(questions->Result()->text);
    // Nothing to ask: back to the game menu rather than an empty field (the reader said why).
    if (!JSONReader::ReadInJSONQuestions(stage, level, GlobalData::Sound())) {
        LeaveForMenu("it has no questions to ask");
        co_return;
    }
    auto answers = store.LoadText(Format("{0}answers_stage{1}.json", folder, stage));
    co_await Completion(answers);
    if (!answers->Succeeded()) {
        Log::Error("Failed to load json stage file");
        LeaveForMenu("its answers document could not be loaded (" + answers->Error() + ")");
        co_return;
    }
    JSONReader::SetJsonFileAnswers(answers->Result()->text);
    // Without the codes no bubble can be drawn and no question spoken.
    if (!JSONReader::ReadInJSONAnswers(stage, level)) {
        LeaveForMenu("its answers document cannot be read");
        co_return;
    }
    // Called before askNextQuestion is set, so it comes ahead of the first question's
    // InitializeQuestion.
    if (auto* s = saveScore.Get()) s->InitializeScore();
    // Makes FirstRow produce the starting number; FirstRow then sets the count back to 1 for timed
    // spawning.
    GlobalData::numBubblesToSpawn = GlobalData::numBubblesToStart;
    initialize = true;
    askNextQuestion = true;
}

void MainSceneScript::LeaveForMenu(const std::string& why) {
    Log::Error(Format("Sounds and Symbols cannot play stage {0} level {1}, {2}: back to the menu", stage, level, why));
    HomeOnClick();
}

// ---------------------------------------------------------------- the field

void MainSceneScript::Update() {
    // While shown, the loading picture swells by 0.01 a frame until its scale reaches 2, then
    // hovers about that size.
    if (auto* o = loading.Get(); o && o->activeSelf()) {
        Vector3 s = o->transform().localScale();
        float step = s.x < 2 ? 0.01f : -0.01f;
        o->transform().SetLocalScale({s.x + step, s.y + step, s.z});
    }
    // Stands before the paused return so that the buttons also follow the state while play is
    // held.
    RefreshPlayInput();
    if (paused) return;
    // The first row takes this frame for itself; the timer for single bubbles starts to run on a
    // later one.
    if (initialize) {
        FirstRow();
        initialize = false;
    } else if (correctAnswers.has_value() || askNextQuestion) {
        // Timed spawning runs once both documents are read and play has begun.
        if (numBubbles < GlobalData::maxBubbles) {
            bubbleTimer -= static_cast<float>(Time::deltaTime());
            if (bubbleTimer <= 0) SpawnTimedBubble();
        }
    }
    if (askNextQuestion) {
        // DisplayNextQuestion sets correctAnswers before its first wait, and CheckForAnswer
        // compares the field with that list, so the order of these calls matters.
        StartRoutine(DisplayNextQuestion());
        if (auto* s = saveScore.Get()) s->incorrectBubbles.clear();
        CheckForAnswer();
        askNextQuestion = false;
    }
    // The answer time runs from the moment a bubble with a correct code is in the field, not from
    // the asking of the question. Because of the paused return above, this scan cannot restart a
    // stopwatch that a pause has stopped.
    if (auto* c = canvas.Get()) {
        for (auto* child : c->children()) {
            // The canvas has other children besides bubbles, and one marked for destruction may
            // still be in its list.
            if (child->name().find("Bubble_") == std::string::npos || child->IsMarkedForDestroy()) continue;
            // A bubble popped a moment ago is still on its way out; it no longer counts.
            auto* bubble = child->GetComponent<BubbleScript>();
            if (bubble && bubble->popped) continue;
            if (!Holds(correctAnswers, CodeOf(*child))) continue;
            if (auto* s = saveScore.Get(); s && !s->bubblePoppedTimer.IsRunning()) s->bubblePoppedTimer.Start();
            break;
        }
    }
}

void MainSceneScript::FirstRow() {
    // Places bubbles 80 units apart from x = -210; the default six end at x = 190. They are
    // counted when requested, not when they arrive, so slow loads cannot overfill the field.
    for (int i = 0; i < GlobalData::numBubblesToSpawn; ++i) {
        RequestBubble(-210.0f + 80.0f * static_cast<float>(i), 259);
        ++numBubbles;
    }
    GlobalData::numBubblesToSpawn = 1;
}

void MainSceneScript::SpawnTimedBubble() {
    for (int i = 0; i < GlobalData::numBubblesToSpawn && numBubbles < GlobalData::maxBubbles; ++i) {
        RequestBubble(spawnPos, -300);
        spawnPos = Rng().Range(-maxSpawnPos, maxSpawnPos);
        ++numBubbles;
    }
    // Counts one filling once, however long the field stays full. A correct pop clears
    // screenFilled, so filling up again counts anew.
    if (numBubbles >= GlobalData::maxBubbles && !screenFilled) {
        screenFilled = true;
        if (auto* s = saveScore.Get()) {
            s->ScreenFilled();
            SetDebugText(Format("Number of times screen filled: {0}", s->levelScore.times_screen_filled));
        }
    }
    GlobalData::numBubblesToSpawn = 1;
    // Two thirds of the maximum, in whole numbers: 33 gives 22. Up to there the interval stays the
    // same; beyond it each bubble adds 0.05 seconds, so 30 bubbles wait 0.4 seconds longer.
    const int m = 2 * (GlobalData::maxBubbles / 3);
    bubbleTimer = numBubbles < m ? nextBubbleTime : nextBubbleTime + 0.05f * static_cast<float>(numBubbles - m);
}

// The template loads in its own time, so everything after the request happens in the callback,
// perhaps several frames later. The caller has already counted the bubble, which is why each
// failure in the callback must give its place back.
void MainSceneScript::RequestBubble(float x, float y) {
    auto load = Assets::Store::Instance().LoadTemplate(GlobalData::AssetKey("Prefabs/Bubble"));
    Ref<MainSceneScript> self(this);
    // A shared pointer captured by the load's own callback could keep the load alive through
    // itself; the weak one cannot.
    std::weak_ptr<Assets::Load<Assets::Template>> weak = load;
    load->OnCompleted([self, weak, x, y] {
        auto* me = self.Get();
        auto load = weak.lock();
        if (!me || !load) return;
        // A bubble that never comes frees its place (and, when it was the one forced to carry
        // a correct code, hands that on to the next).
        auto giveBack = [me](bool forced) {
            --me->numBubbles;
            if (forced) me->numUntilAnswer = 0;
        };
        if (!load->Succeeded()) {
            Log::Warning(load->Error());
            // The countdown has not yet been lowered on this path, so 0 still tells that this was
            // the bubble due to carry a correct code.
            giveBack(me->numUntilAnswer == 0);
            return;
        }
        GameObject* bubble = Instantiate(load->Key(), Vector3{x, y, 1}, 0);
        if (!bubble) {
            giveBack(me->numUntilAnswer == 0);
            return;
        }
        if (auto* body = bubble->GetComponent<Rigidbody2D>()) body->mass = Rng().Range(0.1f, 1.0f);
        // Read before the countdown drops a few lines below. From 1, this bubble draws from the
        // general pool and leaves 0; the next is forced and leaves -1, which forces no more.
        bool forced = me->numUntilAnswer == 0;
        std::string code;
        const auto& pool = forced && me->correctAnswers && !me->correctAnswers->empty() ? *me->correctAnswers
                                                                                        : JSONReader::ActiveSounds();
        // An empty pool leaves the code empty, and the key lookup below then decides whether there
        // is anything to draw.
        if (!pool.empty()) code = pool[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(pool.size())))];
        --me->numUntilAnswer;
        const JsonAnswer* key = JSONReader::GetKeyFromCode(code);
        if (!key) {
            // The content names a code its vocabulary lacks: such a bubble could not be drawn.
            Log::Warning("No answer key for the code \"" + code + "\"; the bubble is left out");
            DestroyImmediate(bubble);
            giveBack(forced);
            return;
        }
        std::string colour = GetBubbleColour(*key);
        if (!bubble->children().empty())
            if (auto* label = bubble->children().front()->GetComponent<Ui::Text>()) label->SetText(key->character);
        // The name is where the bubble's code is kept: CodeOf reads it back, and the scans of the
        // canvas find bubbles by this prefix.
        bubble->SetName("Bubble_" + key->key);
        // Placed at once, so that a bubble whose picture does not come is still seen and played.
        if (auto* c = me->canvas.Get()) {
            bubble->SetParent(c, false);
            bubble->transform().SetLocalPosition({x, y, 1});
        }
        // Every new bubble is added behind the existing children, so the foreground is moved to
        // the end again each time.
        if (auto* f = me->foreground.Get()) f->transform().SetAsLastSibling();
        if (!bubble->children().empty())
            if (auto* labelCanvas = bubble->children().front()->GetComponent<Ui::Canvas>()) {
                labelCanvas->overrideSorting = true;
                labelCanvas->sortingLayerName = "BubbleText";
            }
        LoadPictureInto(Ref<GameObject>(bubble), me->spritePath + "Bubbles/soundsym_" + colour + ".png");
    });
}

// Leaves the countdown alone when the field already offers a correct bubble. Otherwise it draws
// how many others may come first, so that the question can be answered before long.
void MainSceneScript::CheckForAnswer() {
    if (auto* c = canvas.Get())
        for (auto* child : c->children())
            if (child->name().find("Bubble_") != std::string::npos && !child->IsMarkedForDestroy() &&
                Holds(correctAnswers, CodeOf(*child)))
                return;
    const int maxBubbles = GlobalData::maxBubbles;
    // Limits the wait to the free places, so the forced bubble still fits. With the defaults of 33
    // and 2, a field of 20 gives a bound of 2, a field of 32 gives 1, and a full field gives 0:
    // the next bubble is forced.
    int bound = numBubbles + GlobalData::maxBubblesBeforeAnswer > maxBubbles ? maxBubbles - numBubbles
                                                                               : GlobalData::maxBubblesBeforeAnswer;
    numUntilAnswer = bound <= 0 ? 0 : Rng().Range(0, bound);
}

// A question counts as asked from the moment it is chosen, so this is already false while the last
// one is being played. bubblePopped relies on that to recognise the level's last answer.
bool MainSceneScript::QuestionsRemain() const { return previouslyAsked.size() < JSONReader::Questions().size(); }

// ---------------------------------------------------------------- what may be pressed

bool MainSceneScript::PlayHeld() const {
    auto shown = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
    return paused || filmShowing_ || levelOver_ || shown(pausePanel) || shown(restartPanel);
}

bool MainSceneScript::BubblesTakePresses() const {
    // Stricter than the buttons: a clip being heard also refuses a bubble press, though it does
    // not grey out the tutorial or replay button.
    return !PlayHeld() && promptsSpeaking_ == 0 && popsJudged_ == 0 && !zovActive && !bubbleActive;
}

void MainSceneScript::RefreshPlayInput() {
    const bool held = PlayHeld();
    // playQuestion may itself be showing the tutorial, so the button stays off while a prompt runs
    // and a second film cannot start over the first.
    SetInteractable(tutorialBtn, !held && promptsSpeaking_ == 0 && popsJudged_ == 0);
    SetInteractable(replayBtn, !held && promptsSpeaking_ == 0);
    SetInteractable(pauseBtn, !held);
}

// ---------------------------------------------------------------- questions

Routine MainSceneScript::DisplayNextQuestion() {
    const auto& questions = JSONReader::Questions();
    if (QuestionsRemain()) {
        const int count = static_cast<int>(questions.size());
        int position = Rng().Range(0, count);
        // Draws again until it meets a position not yet asked; QuestionsRemain has made sure there
        // is one. With three questions and 0 and 2 used, only 1 ends the loop.
        while (std::find(previouslyAsked.begin(), previouslyAsked.end(), position) != previouslyAsked.end())
            position = Rng().Range(0, count);
        previouslyAsked.push_back(position);
        curQuestion = questions[static_cast<std::size_t>(position)];
        correctAnswers = curQuestion.answer_code;
        if (auto* s = saveScore.Get()) s->InitializeQuestion(curQuestion);
        co_await playQuestion();
        // A correct pop does not clear bubbleActive itself, so where it was set, bubbles refuse
        // presses until the next prompt has been spoken.
        bubbleActive = false;
        co_return;
    }
    levelOver_ = true;
    RefreshPlayInput();
    auto& user = TheUser();
    bool teacher = user.UserRole() == "Teacher";
    // Usually the last correct pop has already stored the end, and this call then does nothing.
    StoreLevelEnd();
    // Leaving the scene waits for the save to be reported. A score object that has gone also ends
    // the wait, as nothing would set the flag any more.
    if (!teacher) co_await Until([this] { return !saveScore || saveScore->savedToDB; });
    if (auto* s = saveScore.Get()) s->savedToDB = false;
    // The reward scene is for a learner playing in the active stage. Teachers, and learners in
    // another stage, get the closing animation and the game-end scene.
    if (!teacher && user.ActiveStage == user.Stage) {
        RestoreDevice();
        SceneManager::LoadScene(Container::Scenes::Reward);
        co_return;
    }
    co_await StartAnimation();
    RestoreDevice();
    SceneManager::LoadScene(Container::Scenes::GameEnd);
}

void MainSceneScript::StoreLevelEnd() {
    // Reached from both the last pop and the end of the questions; the flag goes up before the
    // work, so the score is written once.
    if (levelStored_) return;
    levelStored_ = true;
    SetInteractable(homeBtn, false);
    SetInteractable(pauseBtn, false);
    if (auto* s = saveScore.Get()) s->SaveIntoJson();
    Container::GlobalData::Instance().LastPlayedGame = "SnS";
    const auto& user = TheUser();
    // For user "ann", stage 1, level 4 gives "ann.PlayedS1L4SnS". Stage 2 adds the chosen sound,
    // so each sound of a level is marked separately.
    std::string key = stage == 2 ? Format("{0}.PlayedS{1}L{2}S{3}SnS", UserName(), stage, level, user.ChosenSound)
                                 : Format("{0}.PlayedS{1}L{2}SnS", UserName(), stage, level);
    Prefs().SetInt(key, 1);
    if (auto saved = Prefs().Save(); !saved) Log::Warning("Preferences not saved: " + saved.Error());
}

// Builds the spoken prompt in order: the clip of the first correct code, then the tail. "middle of
// word" gives that clip followed by "in the middle of words.mp3". A question without codes, or a
// code without a sound, starts with the tail.
std::vector<std::string> MainSceneScript::PromptClips(const JsonQuestion& question, std::string* note) {
    std::vector<std::string> clips;
    if (!question.answer_code.empty())
        if (auto sound = JSONReader::GetSoundString(question.answer_code.front())) clips.push_back(*sound);
    const std::string& tail = question.question_audio;
    if (tail.empty()) return clips;
    const std::string folder = "question_sounds/";
    if (tail == "end of clap") clips.push_back(folder + "at the end of a clap.mp3");
    else if (tail == "end of word") clips.push_back(folder + "at the end of words.mp3");
    else if (tail == "middle of word") clips.push_back(folder + "in the middle of words.mp3");
    else if (tail == "followed by t") clips.push_back(folder + "in the middle of words followed by t.mp3");
    else {
        clips.push_back(folder + "in.mp3");
        // Any other tail is spoken after "in". A tail of three parts such as "a_b_c" adds no
        // further clip and reports "a" in the note; otherwise the first part is used as the clip's
        // key.
        auto parts = Split(tail, '_');
        if (parts.size() == 3) {
            if (note) *note = "\nMissing audio asset for " + parts[0];
        } else {
            clips.push_back(parts[0]);
        }
    }
    return clips;
}

namespace {
// A routine counted in one of the controller's counts while it runs, and out however it ends
// (its owner may go while it waits); what may be pressed follows each change.
class CountedIn {
public:
    // Takes the count as a member pointer so that prompts and judged pops share one class. A
    // number rather than a flag lets overlapping routines end in any order without releasing each
    // other's hold.
    CountedIn(MainSceneScript& owner, int MainSceneScript::*count) : owner_(&owner), count_(count) {
        ++(owner.*count_);
        owner.RefreshPlayInput();
    }
    ~CountedIn() {
        if (auto* owner = owner_.Get()) {
            --(owner->*count_);
            owner->RefreshPlayInput();
        }
    }
    // A copy would count out twice for one count in.
    CountedIn(const CountedIn&) = delete;
    CountedIn& operator=(const CountedIn&) = delete;

private:
    Ref<MainSceneScript> owner_;
    int MainSceneScript::*count_;
};
}  // namespace

// The count covers the half second of quiet and the tutorial as well as the speech, so bubbles
// refuse presses throughout.
Routine MainSceneScript::playQuestion() {
    CountedIn spoken(*this, &MainSceneScript::promptsSpeaking_);
    co_await Seconds(0.5);
    // The key holds no user name, so the flag is shared by everyone using these preferences. It is
    // set after the film, so a film left halfway is shown again.
    if (level == 1 && Prefs().GetInt("SnSTutorialPlayed") == 0) {
        co_await playTutorial();
        Prefs().SetInt("SnSTutorialPlayed", 1);
        if (auto saved = Prefs().Save(); !saved) Log::Warning("Preferences not saved: " + saved.Error());
    }
    std::string codes;
    for (const auto& c : curQuestion.answer_code) codes += (codes.empty() ? "" : " or ") + c;
    std::string prompt = "Pop the following sound: " + codes + " " + curQuestion.question_text;
    // An answer time still on display is kept and the prompt put below it; any other text is
    // replaced.
    if (DebugText().find("Time to find correct bubble") != std::string::npos) AppendDebugText("\n" + prompt);
    else SetDebugText(prompt);
    std::string note;
    auto clips = PromptClips(curQuestion, &note);
    if (!note.empty()) AppendDebugText(note);
    co_await playAudio(std::move(clips));
}

Routine MainSceneScript::playAudio(std::vector<std::string> paths) {
    for (const auto& key : paths) {
        auto* source = zovAudio.Get();
        if ((source && source->isPlaying()) || zovActive) co_await Until([this] { return !zovActive; });
        // Claimed before the clip is loaded, so that another list of clips waits its turn during
        // the load too.
        zovActive = true;
        auto clip = Assets::Store::Instance().LoadAudio(key);
        co_await Completion(clip);
        // A clip that arrives while play is held waits to be heard until play goes on.
        if (paused) co_await Until([this] { return !paused; });
        // Fetched again, as the source may have gone during the waits.
        source = zovAudio.Get();
        if (!clip->Succeeded() || !source) {
            // A clip that cannot be had is skipped; the list goes on.
            Log::Warning(clip->Succeeded() ? "No audio source to speak " + key : clip->Error());
            // Without this release the next round of the loop would wait for a turn that this
            // routine itself still holds.
            zovActive = false;
            continue;
        }
        source->SetClip(clip->Result());
        source->Play();
        co_await Seconds(clip->Result()->length);
        zovActive = false;
    }
}

Routine MainSceneScript::bubblePopped(Ref<BubbleScript> bubble) {
    CountedIn judged(*this, &MainSceneScript::popsJudged_);
    if (!bubble) co_return;
    std::string code = CodeOf(bubble->gameObject());
    if (Holds(correctAnswers, code)) {
        // Set before any wait: Update skips popped bubbles, and would otherwise start the
        // stopwatch again for the one just answered.
        bubble->popped = true;
        if (auto* s = saveScore.Get()) {
            s->bubblePoppedTimer.Stop();
            // The reading is taken before the reset, which lets the next question's time start
            // from zero.
            TimeSpan reading = s->bubblePoppedTimer.Elapsed();
            s->bubblePoppedFinalTime = reading;
            s->bubblePoppedTimer.Reset();
            s->QuestionAnswered(reading);
            SetDebugText(Format("Time to find correct bubble: {0}", reading.ToString()));
        }
        // The level's last answer: its end is stored before the pop plays out.
        if (!QuestionsRemain()) StoreLevelEnd();
        const JsonAnswer* found = JSONReader::GetKeyFromCode(code);
        // Copied because it is used again after the waits below. A code without a key gives an
        // empty answer.
        JsonAnswer answer = found ? *found : JsonAnswer{};
        std::string colour = GetBubbleColour(answer);
        if (auto* animator = bubble->GetComponent<Animator>()) animator->Play(colour + "_pop");
        co_await Seconds(0.5);
        // The bubble may go during any wait, so it is tested again after each one.
        if (!bubble) co_return;
        if (!bubble->gameObject().children().empty())
            if (auto* label = bubble->gameObject().children().front()->GetComponent<Ui::Text>()) label->SetText("");
        // Removes the picture but keeps the object until the pop has been heard; its place in the
        // field is freed after that.
        if (auto* image = bubble->GetComponent<Ui::Image>()) Engine::Destroy(image);
        std::vector<std::string> pop{"bubblepop.wav"};
        co_await playAudio(std::move(pop));
        if (!bubble) co_return;
        Engine::Destroy(&bubble->gameObject());
        screenFilled = false;
        --numBubbles;
        // Set after the last answer too: Update then starts DisplayNextQuestion, which finds no
        // question and ends the level.
        askNextQuestion = true;
        if (QuestionsRemain()) StartRoutine(fillProgressBar(answer));
    } else {
        // The question, the stopwatch and the number of bubbles stay as they are, so the learner
        // can try again.
        bubble->incorrectAnswer = true;
        if (auto* s = saveScore.Get()) {
            s->incorrectBubbles.push_back(code);
            SetDebugText(Format("Oops, wrong bubble. Try again!\nNumber of incorrect answers: {0}",
                                static_cast<int>(s->incorrectBubbles.size())));
            s->IncorrectBubble(code);
        }
        std::vector<std::string> wrong{"incorrect.wav"};
        // Not waited for, so the judging ends at once; the sound's own zovActive still refuses
        // presses while it is heard.
        StartRoutine(playAudio(std::move(wrong)));
        bubbleActive = false;
    }
}

Routine MainSceneScript::fillProgressBar(JsonAnswer answer) {
    auto load = Assets::Store::Instance().LoadTemplate(GlobalData::AssetKey("Prefabs/ProgressBubble"));
    co_await Completion(load);
    if (!load->Succeeded()) {
        Log::Warning(load->Error());
        co_return;
    }
    float x = static_cast<float>(Rng().RangeInclusive(5, 14));
    GameObject* tube = Instantiate(load->Key(), Vector3{x, 60, 0}, 0);
    if (!tube) co_return;
    Ref<GameObject> tubeRef(tube);
    std::string colour = GetBubbleColour(answer);
    LoadPictureInto(tubeRef, GlobalData::AssetKey("Animations/tube_soundsym_" + colour + "/tube_soundsym_" + colour + ".png"));
    if (auto* bar = progressBar.Get()) {
        tube->SetParent(bar, false);
        tube->transform().SetLocalPosition({x, 60, 0});
    }
    if (auto* animator = tube->GetComponent<Animator>()) animator->Play(colour + "_tube");
    // Gravity is switched on after the tube animation has had 0.8 seconds, and then the bubble
    // drops into the bar.
    co_await Seconds(0.8);
    if (auto* o = tubeRef.Get())
        if (auto* body = o->GetComponent<Rigidbody2D>()) body->gravityScale = 1;
}

Routine MainSceneScript::playTutorial() {
    auto alpha = [](const Ref<GameObject>& o, float a) {
        if (auto* obj = o.Get())
            if (auto* group = obj->GetComponent<Ui::CanvasGroup>()) group->alpha = a;
    };
    // What the film holds, to be given back as it was (a pause stays a pause).
    const bool pausedBefore = paused;
    const float timeScaleBefore = Time::timeScale();
    alpha(canvas, 0);
    alpha(tutorialCanvas, 1);
    Show(tutorialPanel, true);
    Show(skip, true);
    filmShowing_ = true;
    // HoldSounds compares this flag with what it last did, so the flag must change before the
    // call, both here and at the end.
    paused = true;
    Time::SetTimeScale(0);
    HoldSounds();
    RefreshPlayInput();
    // The earlier sleep setting is saved once; a second save would record the awake state as the
    // one to restore.
    if (!sleepHeld_) {
        sleepBefore_ = Media::KeepScreenAwake();
        sleepHeld_ = true;
    }
    // The video is no time spent looking for the bubble.
    if (auto* s = saveScore.Get(); s && s->bubblePoppedTimer.IsRunning()) {
        s->bubblePoppedTimer.Stop();
        // Remembers that the film stopped the stopwatch, so that one already standing still is not
        // started at the end.
        stopwatchHeldForTutorial_ = true;
    }
    Ref<Media::VideoPlayer> video(tutorialVid ? tutorialVid->GetComponent<Media::VideoPlayer>() : nullptr);
    if (auto* v = video.Get()) v->Play();
    // A player that cannot start (no clip) ends the tutorial rather than holding play for ever.
    Until ended([video] {
        auto* v = video.Get();
        return !v || v->isPaused() || (!v->isPlaying() && !v->isStarting());
    });
    co_await ended;
    Show(tutorialPanel, false);
    alpha(canvas, 1);
    alpha(tutorialCanvas, 0);
    Show(skip, false);
    if (sleepHeld_) {
        Media::RestoreScreenSleep(sleepBefore_);
        sleepHeld_ = false;
    }
    filmShowing_ = false;
    paused = pausedBefore;
    Time::SetTimeScale(timeScaleBefore);
    HoldSounds();
    RefreshPlayInput();
    if (stopwatchHeldForTutorial_) {
        if (auto* s = saveScore.Get()) s->bubblePoppedTimer.Start();
        stopwatchHeldForTutorial_ = false;
    }
    if (auto* g = disableGumball.Get()) g->Enable();
}

std::string MainSceneScript::AnimationSelector() {
    static const char* names[] = {"Bounce", "Explosion", "LtR", "TtB"};
    // Bounce and LtR come in two variants, the other two in three, so the number is drawn again
    // for the first pair. A result looks like "Stage3_Explosion_3".
    int n = Rng().RangeInclusive(1, 3);
    int i = Rng().RangeInclusive(0, 3);
    if (i == 0 || i == 2) n = Rng().RangeInclusive(1, 2);
    return Format("Stage{0}_{1}_{2}", TheUser().Stage, names[i], n);
}

Routine MainSceneScript::StartAnimation() {
    std::string key = AnimationSelector();
    auto load = Assets::Store::Instance().LoadTemplate(key);
    co_await Completion(load);
    if (!load->Succeeded()) {
        Log::Error("Failed to load animation prefab: " + key);
        // Without an animation there is nothing to wait for, and the caller goes straight on to
        // the game-end scene.
        co_return;
    }
    Instantiate(load->Key(), Vector3{25, -4, 2}, 0);
    co_await Seconds(5);
}

// ---------------------------------------------------------------- buttons

void MainSceneScript::RestoreDevice() {
    // Called before the scene changes, since the time scale and screen sleep belong to the whole
    // program rather than to this scene.
    Time::SetTimeScale(1);
    if (sleepHeld_) {
        Media::RestoreScreenSleep(sleepBefore_);
        sleepHeld_ = false;
    }
}

void MainSceneScript::HoldSounds() {
    // Acts only when paused has changed since the last call. A film opened during a pause
    // therefore neither collects the sounds again nor releases them when it ends.
    if (paused == soundsHeld_) return;
    soundsHeld_ = paused;
    if (soundsHeld_) {
        heldSounds_.clear();
        if (auto* c = canvas.Get())
            for (auto* source : c->GetComponentsInChildren<Media::AudioSource>(true))
                if (source->isPlaying()) {
                    // Only sources that were playing are noted, so resuming does not touch those
                    // that were silent.
                    source->Pause();
                    heldSounds_.emplace_back(source);
                }
        return;
    }
    for (auto& held : heldSounds_)
        if (auto* source = held.Get()) source->UnPause();
    heldSounds_.clear();
}

void MainSceneScript::HomeOnClick() {
    // Leaving from the pause panel or the tutorial must not leave the hub frozen.
    RestoreDevice();
    if (!GlobalData::inSuperProject()) {
        SceneManager::LoadScene("Scenes/StageSelectorScene");
        return;
    }
    Container::GlobalData::Instance().LastPlayedGame = "";
    SceneManager::LoadScene(Container::Scenes::GameSelect(TheUser().Stage));
}

void MainSceneScript::ReplayOnClick() {
    // Some of these tests are not reflected in the button's state, so a press can arrive while a
    // clip is heard or a new question is due; it is then ignored.
    if (PlayHeld() || zovActive || bubbleActive || askNextQuestion) return;
    if (auto* s = saveScore.Get()) s->InstructionPlayed();
    // Clears an old answer time, so playQuestion replaces the text instead of adding the prompt
    // below it.
    SetDebugText("");
    StartRoutine(playQuestion());
}

void MainSceneScript::TutorialOnClick() {
    if (auto* g = disableGumball.Get()) g->Disable();
    if (auto* s = saveScore.Get()) s->HelpPlayed();
    StartRoutine(playTutorial());
}

void MainSceneScript::SkipOnClick() {
    // Pausing is the signal playTutorial waits for; that routine then restores the panels, time
    // and sounds itself.
    if (auto* o = tutorialVid.Get())
        if (auto* v = o->GetComponent<Media::VideoPlayer>()) v->Pause();
    if (auto* g = disableGumball.Get()) g->Enable();
}

void MainSceneScript::PauseOnClick() {
    if (auto* s = saveScore.Get()) s->bubblePoppedTimer.Stop();
    paused = true;
    if (auto* p = pausePanel.Get()) {
        p->transform().SetAsLastSibling();
        p->SetActive(true);
    }
    Show(play, true);
    Show(restart, true);
    Time::SetTimeScale(0);
    HoldSounds();
    RefreshPlayInput();
}

void MainSceneScript::PlayOnClick() {
    Time::SetTimeScale(1);
    if (auto* s = saveScore.Get()) s->bubblePoppedTimer.Start();
    paused = false;
    // Both panels are hidden because this handler serves the play button and the cancelled restart
    // alike.
    for (auto* o : {&pausePanel, &play, &restart, &restartPanel, &restartConfirm, &restartCancel}) Show(*o, false);
    HoldSounds();
    RefreshPlayInput();
}

void MainSceneScript::RestartOnClick() {
    Log::Info("Restart?");
    // Changes panels only: play stays paused and time stopped until the restart is confirmed or
    // cancelled.
    for (auto* o : {&pausePanel, &play, &restart}) Show(*o, false);
    if (auto* p = restartPanel.Get()) {
        p->transform().SetAsLastSibling();
        p->SetActive(true);
    }
    Show(restartConfirm, true);
    Show(restartCancel, true);
}

void MainSceneScript::RestartConfirmOnClick() {
    // The pause set the time scale to 0; it goes back to 1 before the scene is loaded afresh.
    RestoreDevice();
    if (auto* s = saveScore.Get()) s->bubblePoppedTimer.Start();
    paused = false;
    SceneManager::LoadScene(GlobalData::superProjectString() + "Scenes/SnSMainScene");
}

}  // namespace Quendle::SoundsAndSymbols
