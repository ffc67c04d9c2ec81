#include "Submodules/QDL_WB/SceneScript.h"

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/media/ScreenSleep.h"
#include "engine/store/Preferences.h"

namespace Quendle::WordBuilder {

void SceneScript::Start() {
    const auto& user = Container::User::Instance();
    std::string key = BackgroundKey(user.Stage, user.CurrentLevel);
    LoadPictureInto(backgroundPanel, key, "level background");

    // The key's form follows the stage being played, as the driver's does: the reader's stage
    // may not be set yet, or still be that of another stage.
    auto& prefs = Engine::Store::Preferences::Instance();
    std::string wordKey = JSONReader::CurrentWordKey(JSONReader::UserName(), user.Stage, user.CurrentLevel, user.ChosenSound);
    currentWord = prefs.HasKey(wordKey) ? prefs.GetInt(wordKey) : 0;
    Engine::Log::Info(Engine::Format("Current word -> {0}", currentWord));
    scoring = Engine::FindObjectOfType<ScoringScript>();
    if (auto* z = zovBottom.Get()) ApplyShrink(*z, 7.5f);
    if (auto* h = home.Get()) ApplyShrink(h->gameObject(), 7.5f);
    if (auto* t = tutorial.Get()) ApplyShrink(t->gameObject(), 7.5f);
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
}

void SceneScript::ReturnToMenu() {
    if (!GlobalData::inSuperProject()) {
        JSONReader::SetSubLevel(0);
        Engine::SceneManager::LoadScene("Scenes/Stage_Selector");
        return;
    }
    Container::GlobalData::Instance().LastPlayedGame.clear();
    Engine::SceneManager::LoadScene(Container::Scenes::GameSelect(Container::User::Instance().Stage));
}

void SceneScript::HomeOnClick() { ReturnToMenu(); }

void SceneScript::HelpOnClick() {
    auto* driver = wordImageScript.Get();
    if (!driver) return;
    // A press that reaches the button while Zov speaks or a tutorial runs would leave the
    // tutorial flag set for good, and every line of Zov's waiting on it: it is not taken.
    auto* channel = driver->zovAudio.Get();
    if (driver->tutorialPlaying || (channel && channel->isPlaying())) return;
    driver->tutorialPlaying = true;
    if (auto* s = scoring.Get()) s->incHelpClicked();
    Engine::Media::KeepScreenAwake();
    replayTutorial();
}

void SceneScript::replayTutorial() {
    auto* driver = wordImageScript.Get();
    if (!driver) return;
    if (auto* channel = driver->zovAudio.Get(); channel && channel->isPlaying()) return;
    if (auto* holder = progressBarContainer.Get()) holder->SetActive(false);
    StartRoutine(PlayTutorial());
}

Engine::Routine SceneScript::PlayTutorial() {
    if (auto* driver = wordImageScript.Get()) co_await driver->playTutorial();
    if (auto* holder = progressBarContainer.Get()) holder->SetActive(true);
    if (auto* driver = wordImageScript.Get()) {
        driver->tutorialPlaying = false;
        if (auto* channel = driver->zovAudio.Get()) channel->Stop();
    }
}

}  // namespace Quendle::WordBuilder
