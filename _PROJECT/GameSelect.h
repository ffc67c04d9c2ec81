// The game menu of a level, "GameSelectStage{1..4}": the stars the user has earned in each game
// of the current level (on stage 2 of the chosen sound), the games started through the game
// launcher, the level's reader book in a full-screen web view, the replay of the level's intro
// and the way back to the sound picker or the level map. It is also where the Mega Match game
// learns which of its two activities to run ("MegaMatchActivity").
#pragma once
#include "_PROJECT/GameLaunch.h"
#include "_PROJECT/HubNavigation.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/SpriteAtlas.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The menu's layout document.
struct JsonLevel {
    int level = 0;
    std::vector<std::string> games;
};
QUENDLE_JSON_RECORD(JsonLevel, level, games)
struct JsonStage {
    int stage = 0;
    std::vector<JsonLevel> levels;
};
QUENDLE_JSON_RECORD(JsonStage, stage, levels)
struct JsonMap {
    std::vector<JsonStage> stages;
};
QUENDLE_JSON_RECORD(JsonMap, stages)

namespace Quendle::Container {

class GameSelect final : public Engine::Behaviour {
public:
    using Group = Engine::Ref<Engine::Ui::CanvasGroup>;
    static constexpr const char* kTitleAtlasKey = "Assets/_PROJECT/Sprites/gameSelect/TitleAtlas";

    // Set in the scene.
    std::shared_ptr<const Engine::Assets::TextAsset> jsonMapLayout;
    Engine::Ref<Engine::Ui::Image> titleImage;
    Group wbStar1, wbStar2, wbStar3, wbDiamond;
    Group ssStar1, ssStar2, ssStar3, ssDiamond;
    Group swapStar1, swapStar2, swapStar3, swapDiamond;
    Group MegaWordsStar1, MegaWordsStar2, MegaWordsStar3, MegaWordsDiamond;
    Group MegaSentencesStar1, MegaSentencesStar2, MegaSentencesStar3, MegaSentencesDiamond;
    Group hwStar1, hwStar2, hwStar3, hwDiamond;
    Group megamatchSentences;  // the second Mega Match activity's button
    Engine::Ref<RunGame> runGameScript;
    Engine::Ref<Engine::Ui::CanvasGroup> errorDialog;
    Engine::Ref<Engine::Ui::Text> errorTitleText;
    Engine::Ref<Engine::Ui::Text> errorText;

    // Filled at start.
    int level = 0;
    int stage = 0;
    std::string sound;
    std::shared_ptr<SpriteAtlas> titleAtlas;
    JsonMap mapLayout;

    void Start() override;
    void ChangeTitleImage();
    void DisplayStars();
    void OnGameSelect(int game);
    void OnBackPressed();
    void OnReplayPressed();
    void OnReaderPressed();
    void ShowErrorDialog(const std::string& error);
    void DismissErrorDialog();

    // The groups of one game's display: star 1, star 2, star 3, diamond.
    static void ShowScore(const std::array<Group*, 4>& groups, int score);

private:
    Engine::Routine LoadTitleAtlas();
    void ReadLayout();
    void FindWordBuilderStars();
    std::array<Group*, 4> Word() { return {&wbStar1, &wbStar2, &wbStar3, &wbDiamond}; }
    ErrorDialog Dialog() const { return {errorDialog, errorTitleText, errorText}; }
    bool leaving_ = false;
};

// On the second Mega Match activity's button: it applies only from stage-1 level 5 on and on
// stages 3 and 4, so elsewhere it takes itself away whenever it is shown.
class DisableAct2MM final : public Engine::Behaviour {
public:
    void OnEnable() override;
};

}  // namespace Quendle::Container
