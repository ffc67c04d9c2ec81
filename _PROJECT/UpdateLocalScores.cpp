#include "_PROJECT/UpdateLocalScores.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UserFiles.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"

namespace Quendle::Container {

namespace {

std::string CurrentUsername() { return Engine::Store::Preferences::Instance().GetString("CurrentUsername"); }

// Reads the user's saved copy over `object`; the object changes only when the whole file reads.
template <typename T>
void ReadSaved(T& object, const std::string& fileName, const char* what) {
    auto read = ReadUserFile(CurrentUsername(), fileName);
    const std::string where = read.path.empty() ? fileName : read.path;
    if (read.status == UserFileRead::Status::Missing) {
        Engine::Log::Warning(std::string("No saved ") + what + " at " + where + "; the shipped one is used");
        return;
    }
    if (read.status != UserFileRead::Status::Ok) {
        Engine::Log::Warning(std::string("The saved ") + what + " at " + where + " cannot be read; the shipped one is used");
        return;
    }
    T copy = object;
    auto parsed = Engine::Json::FromJsonOverwrite(read.text, copy);
    if (!parsed) {
        Engine::Log::Warning(std::string("The saved ") + what + " at " + where + " is not readable (" + parsed.Error() +
                             "); the shipped one is used");
        return;
    }
    object = std::move(copy);
}

bool IsTeacher(const User& user) { return user.UserRole() == "Teacher"; }

}  // namespace

std::string UpdateLocalScores::StageInfoFile(int stage) { return Engine::Format("StageInfo_{0}.json", stage); }
std::string UpdateLocalScores::StageScoreFile(int stage) { return Engine::Format("StageScore_{0}.json", stage); }

int UpdateLocalScores::LastGameScore(const std::string& tag) {
    const GlobalData& settings = GlobalData::Instance();
    if (tag == "WB") return settings.WBLevelScore;
    if (tag == "SnS") return settings.SnSLevelScore;
    if (tag == "SM") return settings.SMLevelScore;
    if (tag == "MM") return settings.MMLevelScore;
    if (tag == "HW") {
        // Handwriting keeps its stars in its own preference key rather than in the settings;
        // without them every Handwriting entry would count as 0 in the level's mean.
        if (settings.HWLevelScore > 0) return settings.HWLevelScore;
        const std::string key = Engine::Format("{0}.StarsS1L{1}HW", CurrentUsername(), User::Instance().CurrentLevel);
        return std::max(0, Engine::Store::Preferences::Instance().GetInt(key, 0));
    }
    return 0;
}

void UpdateLocalScores::SetLevelInfo() {
    const int stage = User::Instance().Stage;
    const auto at = static_cast<std::size_t>(stage - 1);
    if (stage < 1 || at >= levelScoreInfoArray.size() || at >= levelSetInfoArray.size()) {
        Engine::Log::Error(Engine::Format("There is no level-score model of stage {0}", stage));
        levelScoreInfo.reset();
        levelSetInfo.reset();
        return;
    }
    levelScoreInfo = levelScoreInfoArray[at];
    levelSetInfo = levelSetInfoArray[at];
    stageOfPair_ = stage;
    // The assets are shared by the whole process: without this, a second user of the same
    // run would inherit the first one's games, and after a restart only this run's would count.
    RefreshInfo();
}

Engine::Routine UpdateLocalScores::SetLevelInfo(int stage) {
    auto& store = Engine::Assets::Store::Instance();
    auto setLoad = store.LoadText(LevelModelAssets::LevelSetKey(stage));
    co_await Engine::Completion(setLoad);
    levelSetInfo = LevelModelAssets::LevelSet(stage);
    auto scoreLoad = store.LoadText(LevelModelAssets::LevelScoreKey(stage));
    co_await Engine::Completion(scoreLoad);
    levelScoreInfo = LevelModelAssets::LevelScores(stage);
    stageOfPair_ = stage;
    RefreshInfo();
}

void UpdateLocalScores::RefreshInfo() {
    const int stage = stageOfPair_ ? stageOfPair_ : User::Instance().Stage;
    if (levelSetInfo) {
        LevelModelAssets::RestoreShipped(*levelSetInfo, stage);
        ReadSaved(*levelSetInfo, StageInfoFile(stage), "level set");
    }
    if (levelScoreInfo) {
        LevelModelAssets::RestoreShipped(*levelScoreInfo, stage);
        ReadSaved(*levelScoreInfo, StageScoreFile(stage), "level scores");
    }
}

void UpdateLocalScores::UpdateLevelInfo() {
    if (!levelScoreInfo || !levelSetInfo) {
        Engine::Log::Error("No level-score model to update");
        return;
    }
    const User& user = User::Instance();
    const std::string& tag = GlobalData::Instance().LastPlayedGame;
    if (!tag.empty()) {
        // A stage-2 sound belongs to stage-2 entries only; a sound left from an earlier
        // stage-2 level would give a game of another stage a second entry.
        const std::string sound = user.Stage == 2 ? user.ChosenSound : std::string();
        levelScoreInfo->AddScore(user.CurrentLevel, tag, LastGameScore(tag), sound);
    }
    const int levelScore = levelScoreInfo->GetLevelScore(user.CurrentLevel);
    levelSetInfo->SetLevelScore(user.CurrentLevel, levelScore);
    SaveModel();
}

void UpdateLocalScores::SaveModel() {
    const int stage = User::Instance().Stage;
    const std::string username = CurrentUsername();
    const std::string data = Engine::Store::DataFolder::Current().Root().string();
    if (WriteUserFile(username, StageInfoFile(stage), Engine::Json::ToJson(*levelSetInfo))) Engine::Log::Info("Info Saved: " + data);
    if (WriteUserFile(username, StageScoreFile(stage), Engine::Json::ToJson(*levelScoreInfo)))
        Engine::Log::Info("Score Saved: " + data);
}

void UpdateLocalScores::SendLevelScoresToServer() {
    if (!levelScoreInfo) {
        Engine::Log::Error("No level-score model to send");
        return;
    }
    User& user = User::Instance();
    int levelScore = levelScoreInfo->GetLevelScore(user.CurrentLevel);
    if (GlobalData::Instance().LastPlayedGame == "HW" && user.Stage == 1) levelScore = 4;

    // The user's level-score list is that of his own stage (or, for a teacher, the one
    // downloaded for the stage he opened): a learner visiting another stage has no list of it.
    if (IsTeacher(user) || user.Stage == user.ActiveStage) {
        if (!user.LevelScore) user.LevelScore = std::make_shared<std::vector<int>>();
        auto& scores = *user.LevelScore;
        // A level unlocked since the list was downloaded has no entry yet: it is unscored.
        const int count = LevelCount(user.Stage);
        if (user.CurrentLevel >= 1 && user.CurrentLevel <= count && scores.size() < static_cast<std::size_t>(user.CurrentLevel))
            scores.resize(static_cast<std::size_t>(user.CurrentLevel), 0);
        FileManager::Instance().UpdateLevelScoreData(user.Username, LevelScoreDto(user.LevelScore, levelScore, user.Stage));

        // A scored level opens the next one at once, as the back-end does at the next sign-in,
        // so that the learner can go on now, and offline too.
        if (!IsTeacher(user) && levelScore > 0 && user.CurrentLevel >= user.UnlockedLevel && user.CurrentLevel < count) {
            user.UnlockedLevel = user.CurrentLevel + 1;
            user.UnlockedActiveLevel = user.UnlockedLevel;
            FileManager::Instance().SaveUserData(user.Username, user.GetUserData());
        }
    }

    ApiRequest upload(user.Username, LevelScoreDto(levelScore, user.Stage, user.CurrentLevel, stageScore),
                      RequestTypes::SET_LEVEL_SCORES, nullptr);
    StartRoutine(Network::Instance().MakeRequest(std::move(upload)));
}

}  // namespace Quendle::Container
