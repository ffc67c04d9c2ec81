/*
 * Runs a level's game menu. Start copies level, stage and sound from the User, starts loading the
 * title picture, checks the layout document and fills in the stars from the user's score tables
 * and, for handwriting, from the preferences. The button handlers then lead out of the menu
 * through RunGame, the scene manager or a web view. Starting a game and going back share the
 * leaving_ flag, so once one of them has begun the other does nothing.
 */
#include "_PROJECT/GameSelect.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/ReaderBooks.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/media/WebView.h"
#include "engine/store/Preferences.h"

namespace Quendle::Container {

namespace {

Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

// The six scores of the current level's row, or none when the user's table has no such row.
const std::vector<int>* RowOf(const User& user, int stage, int level, const std::string& sound) {
    // Levels count from 1 and rows from 0, so level 1 reads row 0. For level 0 the cast wraps to a
    // huge value, which is why the next line returns before the index is used.
    const auto at = static_cast<std::size_t>(level - 1);
    if (level < 1) return nullptr;
    if (stage == 2) {
        const auto& table = user.Stage2GameScoreData;
        if (!table || at >= table->levels.size()) return nullptr;
        const auto& sounds = GlobalData::Instance().allSounds;
        auto list = sounds.find(Engine::Format("level{0}", level));
        if (list == sounds.end()) return nullptr;
        // The sound's position in the level's list doubles as its row index: the third sound reads
        // sounds[2]. The list in GlobalData and the user's table must therefore keep the same
        // order. The pointer returned leads into the user's own table and must not be kept beyond
        // that table's life.
        auto found = std::find(list->second.begin(), list->second.end(), sound);
        const auto k = static_cast<std::size_t>(found - list->second.begin());
        const auto& row = table->levels[at].sounds;
        if (found == list->second.end() || k >= row.size()) return nullptr;
        return &row[k].scores;
    }
    const auto& table = user.GameScoreData;
    if (!table || at >= table->levels.size()) return nullptr;
    return &table->levels[at].scores;
}

}  // namespace

void GameSelect::Start() {
    const User& user = User::Instance();
    // These three must be set before the calls below: the title's sprite name is built from stage,
    // and DisplayStars looks up its row with stage, level and sound.
    level = user.CurrentLevel;
    stage = user.Stage;
    sound = user.ChosenSound;
    StartRoutine(LoadTitleAtlas());
    ReadLayout();
    // Stars are filled in only when the menu belongs to the user's active stage. Otherwise
    // ShowScore does not run and the groups keep the alpha the scene gave them.
    if (user.ActiveStage == user.Stage) DisplayStars();
    // The second Mega Match activity starts at level 5 of stage 1, and
    // GlobalData::CheckIfGamesPlayed does not ask for it below that. Alpha 0 only makes the button
    // invisible, so its interaction is switched off as well.
    if (stage == 1 && level >= 1 && level <= 4)
        if (auto* sentences = megamatchSentences.Get()) {
            sentences->alpha = 0;
            sentences->interactable = false;
        }
}

Engine::Routine GameSelect::LoadTitleAtlas() {
    auto load = LoadSpriteAtlas(kTitleAtlasKey);
    // The routine resumes here once the load has ended, well or badly, so the result is tested
    // before use. A failure costs only the title picture; the rest of the menu goes on working.
    co_await Engine::Completion(load);
    if (!load->Result()) {
        Engine::Log::Warning("The game menu's title pictures could not be loaded: " + load->Error());
        co_return;
    }
    titleAtlas = load->Result();
    ChangeTitleImage();
}

void GameSelect::ChangeTitleImage() {
    if (!titleAtlas) return;
    if (auto* image = titleImage.Get()) image->SetSprite(titleAtlas->GetSprite(Engine::Format("pick_text_pickagame_stage{0}", stage)));
}

// A failure opens the error dialog and leaves mapLayout as it was, but does not stop Start, which
// goes on to the stars.
void GameSelect::ReadLayout() {
    // The layout document is read only to know it is there: a menu without one cannot be trusted.
    if (!jsonMapLayout) {
        Engine::Log::Error("The game menu has no layout document");
        ShowErrorDialog("This game menu could not be loaded. Please go back and try again.");
        return;
    }
    auto layout = Engine::Json::FromJson<JsonMap>(jsonMapLayout->text);
    if (!layout) {
        Engine::Log::Error("The game menu's layout document cannot be read: " + layout.Error());
        ShowErrorDialog("This game menu could not be loaded. Please go back and try again.");
        return;
    }
    mapLayout = std::move(layout).Value();
}

void GameSelect::FindWordBuilderStars() {
    // Pairs each object name with the address of its member, so that one loop can look up and fill
    // the four references.
    struct Field {
        const char* name;
        Group* group;
    } fields[] = {{"wbStar1", &wbStar1}, {"wbStar2", &wbStar2}, {"wbStar3", &wbStar3}, {"wbDiamond", &wbDiamond}};
    for (auto& field : fields) {
        if (field.group->Get()) continue;
        // Reached only for references not set yet. The object must exist and carry a CanvasGroup;
        // otherwise the reference stays null and ShowScore skips it.
        auto* object = Engine::GameObject::Find(field.name);
        auto* group = object ? object->GetComponent<Engine::Ui::CanvasGroup>() : nullptr;
        *field.group = group;
        Engine::Log::Info(std::string(field.name) +
                          (group ? " successfully assigned" : " not found or does not have a CanvasGroup component"));
    }
}

// Hides the four groups first, so a lower score leaves nothing lit from an earlier call, then
// lights as many as the score says. A 2 lights the first two stars, a 4 lights three stars and the
// diamond, and values outside 1 to 4, such as -1 or 5, light none.
void GameSelect::ShowScore(const std::array<Group*, 4>& groups, int score) {
    for (auto* group : groups)
        if (auto* g = group->Get()) g->alpha = 0;
    const int shown = score >= 1 && score <= 4 ? score : 0;
    for (int i = 0; i < shown; ++i)
        if (auto* g = groups[static_cast<std::size_t>(i)]->Get()) g->alpha = 1;
}

void GameSelect::DisplayStars() {
    // Has to come before the scores are shown, since ShowScore passes over null references without
    // a word.
    FindWordBuilderStars();
    const std::array<Group*, 4> word = Word();
    const std::array<Group*, 4> symbols = {&ssStar1, &ssStar2, &ssStar3, &ssDiamond};
    const std::array<Group*, 4> swap = {&swapStar1, &swapStar2, &swapStar3, &swapDiamond};
    const std::array<Group*, 4> words = {&MegaWordsStar1, &MegaWordsStar2, &MegaWordsStar3, &MegaWordsDiamond};
    const std::array<Group*, 4> sentences = {&MegaSentencesStar1, &MegaSentencesStar2, &MegaSentencesStar3, &MegaSentencesDiamond};
    const std::array<Group*, 4> hand = {&hwStar1, &hwStar2, &hwStar3, &hwDiamond};

    const std::vector<int>* row = RowOf(User::Instance(), stage, level, sound);
    if (!row) Engine::Log::Warning(Engine::Format("No game scores for stage {0}, level {1}; no stars are shown", stage, level));
    const std::vector<int> none;
    const std::vector<int>& scores = row ? *row : none;
    if (stage == 2) {
        // One Mega Match activity on stage 2: its stars go on the sentence activity's display.
        const std::array<Group*, 4>* slots[] = {&word, &symbols, &swap, &sentences};
        // The position in the row picks the display: scores[0] goes to word, scores[3] to
        // sentences. Both limits are needed, as a row may be shorter than the slots or longer.
        for (std::size_t i = 0; i < scores.size() && i < 4; ++i) ShowScore(*slots[i], scores[i]);
        return;
    }
    const std::array<Group*, 4>* slots[] = {&word, &symbols, &swap, &words, &sentences};
    for (std::size_t i = 0; i < scores.size() && i < 5; ++i) ShowScore(*slots[i], scores[i]);
    // Handwriting is not taken from the row. The key must keep the format GameStandIn writes; when
    // it is missing, the default of -1 lights no star.
    const std::string key = Engine::Format("{0}.StarsS1L{1}HW", Prefs().GetString("CurrentUsername"), level);
    ShowScore(hand, Prefs().GetInt(key, -1));
}

// Translates a button's number into a launcher name. Numbers without a case, such as 3 and 4,
// leave the name empty and start nothing. Buttons 6 and 7 start the same game, which learns its
// activity from the preference, so that is set before StartGame runs.
void GameSelect::OnGameSelect(int game) {
    Engine::Log::Info(Engine::Format("Game --> {0}", game));
    std::string name;
    switch (game) {
        case 0: name = "WordBuilder"; break;
        case 1: name = "SoundsAndSymbols"; break;
        case 2: name = "SoundManipulation"; break;
        case 5: name = "HandWriting"; break;
        case 6:
            Prefs().SetInt("MegaMatchActivity", 1);
            name = "MegaMatch";
            break;
        case 7:
            Prefs().SetInt("MegaMatchActivity", 2);
            name = "MegaMatch";
            break;
        default: break;
    }
    // One game per visit: a second click while the first one starts would launch it again.
    if (!name.empty() && !leaving_) {
        leaving_ = true;
        if (auto* launcher = runGameScript.Get()) launcher->StartGame(name, User::Instance().Stage, User::Instance().CurrentLevel);
        else Engine::Log::Error("The game menu has no game launcher");
    }
    // Runs after the launch has been requested, so a failed save is logged but does not hold the
    // game back.
    if (auto saved = Prefs().Save(); !saved) Engine::Log::Error("The preferences could not be saved: " + saved.Error());
}

void GameSelect::OnBackPressed() {
    if (leaving_) return;
    leaving_ = true;
    // On stage 2 a menu belongs to one sound of a level, so back leads to the sound picker and not
    // to the map.
    if (stage == 2) Engine::SceneManager::LoadScene(Scenes::SoundSelect);
    else Engine::SceneManager::LoadScene(Scenes::LevelSelect(stage));
}

void GameSelect::OnReplayPressed() {
    // Unlike OnBackPressed, this does not set leaving_ itself but hands its address to the
    // routine.
    if (!leaving_)
        StartRoutine(OpenWhenOnline(Scenes::IntroCut, "Internet connection required to play level cutscene videos.", Dialog(), &leaving_));
}

void GameSelect::OnReaderPressed() {
    const User& user = User::Instance();
    const int soundIndex = user.Stage == 2 ? GlobalData::Instance().GetSoundIdx(user.ChosenSound) : 0;
    const std::string url = ReaderBooks::Instance().Page(user.Stage, user.CurrentLevel, soundIndex);
    Engine::Log::Info("URL: " + url);
    Engine::Log::Info("Attempting to load URL on Android or HarmonyOS: " + url);

    // Common way out for a failed step: logs the reason, then tries the same address in the
    // external browser. It holds url by reference, which is enough because it is called only while
    // this method runs.
    auto fail = [&url](const std::string& why) {
        Engine::Log::Error("WebView failed: " + why);
        if (auto opened = Engine::Media::OpenExternalBrowser(url); !opened)
            Engine::Log::Error("The reader book could not be opened in the browser: " + opened.error);
    };
    if (url.empty()) return fail(Engine::Format("no reader book for stage {0}, level {1}", user.Stage, user.CurrentLevel));
    const auto& device = Engine::Runtime::Current().device();
    auto created = Engine::Media::WebView::Create(
        gameObject(), {0, 0, static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)});
    if (!created.view) return fail(created.error);
    Engine::Media::WebView& view = *created.view;
    // Added before Load, so the end of this page's loading cannot be missed. It captures nothing
    // and may outlive this method. A status other than 200 is only logged and does not open the
    // browser.
    view.AddPageFinishedListener([](int status, const std::string& address) {
        if (status == 200) Engine::Log::Info("WebView loaded successfully: " + address);
        else Engine::Log::Error(Engine::Format("WebView failed to load, status code: {0}", status));
    });
    if (auto loaded = view.Load(url); !loaded) return fail(loaded.error);
    if (auto shown = view.Show(false, Engine::Media::WebViewEdge::None, 0.4f); !shown) return fail(shown.error);
}

void GameSelect::ShowErrorDialog(const std::string& error) { Quendle::Container::ShowErrorDialog(Dialog(), error); }
void GameSelect::DismissErrorDialog() { Quendle::Container::DismissErrorDialog(Dialog()); }

void DisableAct2MM::OnEnable() {
    const User& user = User::Instance();
    // Level 4 of stage 1 hides the button and level 5 keeps it, the same boundary as in
    // GameSelect::Start and GlobalData::CheckIfGamesPlayed.
    if (user.Stage == 2 || (user.Stage == 1 && user.CurrentLevel < 5)) gameObject().SetActive(false);
}

}  // namespace Quendle::Container
