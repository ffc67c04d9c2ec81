// The one signed-in user of the running program: who is signed in and in which role, his own
// stage and the one being played, how far he has come, his scores and sticker books, and the
// bearer token for the back-end. The sign-in screen fills it; every screen and game reads it.
#pragma once
#include "_PROJECT/HubService.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Models.h"
#include "engine/core/Ref.h"
#include "engine/store/Secret.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quendle::Container {

class FileManager;

class User final : public HubService<User> {
public:
    static constexpr const char* kObjectName = "User";

    Engine::Ref<FileManager> fileManager;  // taken when the user wakes
    bool LevelCompleted = false;
    std::vector<int> CompletedLevels;
    std::string Username;  // the learner's user name, or a teacher's e-mail address
    int ActiveStage = 0;   // the user's own stage 1..4
    int Stage = 0;         // the stage being played 1..4
    int CurrentLevel = 0;  // the level being played, 1-based
    int UnlockedLevel = 0;        // unlocked levels of Stage
    int UnlockedActiveLevel = 0;  // unlocked levels of ActiveStage
    // One level score per level of the stage, position i = level i + 1. Shared: the save
    // store raises scores in this very list.
    std::shared_ptr<std::vector<int>> LevelScore = std::make_shared<std::vector<int>>();
    std::string ChosenSound;  // the stage-2 sound of the current level
    // The game-score tables and sticker books, shared with the store and the games.
    std::shared_ptr<JsonObjects::GameScoreData> GameScoreData;
    std::shared_ptr<JsonObjects::Stage2GameScore> Stage2GameScoreData;
    std::shared_ptr<JsonObjects::JsonStage2Reward> Stage2Rewards;
    std::shared_ptr<JsonObjects::JsonReward> Rewards;

    void Awake() override;

    // The value for the request header "Authorization", or none: the cached token, else the
    // token stored for Username (then cached); "Bearer " is put in front unless the token
    // holds that word already. Never written to the log.
    std::optional<std::string> Token();
    void SetToken(std::string_view token);  // stored unchanged

    // "Learner" or "Teacher"; set only by the two fill operations.
    const std::string& UserRole() const { return userRole_; }

    // Fills the user from a sign-in answer; `userRole` is the role the back-end client
    // reported. Any role but "Learner" is filled like a teacher.
    void newUser(const JsonObjects::UserData& userData, const std::string& userRole);
    // Fills the user from the stored user record (offline sign-in); Username is left as it is.
    void newUserFromLocalData(const Models::UserData& userData);
    Models::UserData GetUserData() const;

private:
    FileManager& Store();

    Engine::Store::Secret token_;
    std::string userRole_;
};

}  // namespace Quendle::Container
