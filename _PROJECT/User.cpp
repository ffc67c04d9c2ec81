/*
 * Keeps the signed-in user's state and supplies the token for back-end requests. A sign-in answer
 * comes in through newUser, a stored record through newUserFromLocalData; both set the played
 * stage and the user's own stage to the same number and call SetAllSounds when it is 2. Token goes
 * to the store just when no token is cached and Username is set.
 */
#include "_PROJECT/User.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "engine/core/Log.h"

namespace Quendle::Container {

namespace {

// Levels of each stage, for a teacher to whom every level is open.
int LevelCount(int stage) {
    switch (stage) {
        case 1: return 11;
        case 2: return 14;
        case 3: return 20;
        case 4: return 23;
        default: return -1;
    }
}

}  // namespace

void User::Awake() {
    // A false result ends the wake-up here: the object keeps its initial score list and takes no
    // store reference.
    if (!RegisterOnWake()) return;
    LevelScore = std::make_shared<std::vector<int>>();
    fileManager = Engine::Ref<FileManager>(&FileManager::Instance());
}

FileManager& User::Store() {
    // The shared instance stands in when the reference yields nothing, for example before Awake
    // has run.
    if (FileManager* live = fileManager.Get()) return *live;
    return FileManager::Instance();
}

std::optional<std::string> User::Token() {
    if (token_.Empty()) {
        if (!Username.empty())
            if (auto stored = Store().LoadToken(Username)) token_ = Engine::Store::Secret(*stored);
        if (token_.Empty()) {
            Engine::Log::Info("User token does not exist.");
            return std::nullopt;
        }
    }
    std::string_view token = token_.View();
    if (token.find("Bearer") != std::string_view::npos) return std::string(token);
    return "Bearer " + std::string(token);
}

void User::SetToken(std::string_view token) { token_ = Engine::Store::Secret(token); }

void User::newUser(const JsonObjects::UserData& userData, const std::string& userRole) {
    const Learner& learner = userData.data.learner;
    ActiveStage = learner.stage;
    Stage = learner.stage;
    token_ = Engine::Store::Secret(userData.data.token);
    userRole_ = userRole;
    UnlockedLevel = learner.level;
    UnlockedActiveLevel = learner.level;
    if (userRole == "Learner") {
        Username = learner.username;
        if (Stage == 2) GlobalData::Instance().SetAllSounds();
        return;
    }
    Username = learner.email;
    // A teacher at stage 2, level 3 gets UnlockedLevel 14 while UnlockedActiveLevel stays 3. A
    // stage outside 1 to 4 gives -1 and keeps the level from the answer.
    if (int count = LevelCount(Stage); count > 0) UnlockedLevel = count;
    if (Stage == 2) GlobalData::Instance().SetAllSounds();
}

void User::newUserFromLocalData(const Models::UserData& userData) {
    ActiveStage = userData.stage;
    Stage = userData.stage;
    userRole_ = userData.userRoll;
    UnlockedLevel = userData.unlockedLevel;
    UnlockedActiveLevel = userData.unlockedLevel;
    // Drops the token of an earlier sign-in, so the next Token call looks one up under the current
    // Username.
    token_ = Engine::Store::Secret();
    if (Stage == 2) GlobalData::Instance().SetAllSounds();
}

Models::UserData User::GetUserData() const { return Models::UserData(Username, userRole_, Stage, UnlockedLevel); }

}  // namespace Quendle::Container
