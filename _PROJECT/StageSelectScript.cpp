/*
 * Marks the learner's own stage and, on a choice, puts the stage and its unlocked level into the
 * shared User before the level map opens. A learner goes straight to the map, while for a teacher
 * GetScores first tries to refresh User.LevelScore. The download decides only whether the scores
 * change: each of its outcomes ends in OpenLevelSelect, so a failed request still leads to the map
 * with the old list.
 */
#include "_PROJECT/StageSelectScript.h"

#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"
#include "engine/net/Http.h"

namespace Quendle::Container {

namespace {

bool IsTeacher(const User& user) { return user.UserRole() == "Teacher"; }

// The HTTP layer's error text of a failed request; an answer with a bad code has none of its
// own, so its status line stands in.
std::string ErrorText(const Engine::Http::Response& r) {
    if (!r.error.empty()) return r.error;
    if (r.HasAnswer() && r.status != 200) return Engine::Format("HTTP/1.1 {0}", r.status);
    return {};
}

// The scores of a level-score answer, when the text is one: "data" holding a "levels" array
// of whole numbers.
std::optional<std::vector<int>> LevelsOf(const std::string& text) {
    // Checks the shape step by step before the typed conversion. One entry that is not a whole
    // number, such as 2.5 or null, rejects the whole answer, so no partial list gets out.
    auto value = Engine::Json::Parse(text);
    if (!value || !value->is_object()) return std::nullopt;
    auto data = value->find("data");
    if (data == value->end() || !data->is_object()) return std::nullopt;
    auto levels = data->find("levels");
    if (levels == data->end() || !levels->is_array()) return std::nullopt;
    for (const auto& entry : *levels)
        if (!entry.is_number_integer()) return std::nullopt;
    auto record = Engine::Json::FromJsonValue<JsonObjects::LevelScore>(*value);
    if (!record) return std::nullopt;
    return record->data.levels;
}

}  // namespace

void StageSelectScript::OnEnable() {
    // Every marker goes off first, so a mark from an earlier enabling cannot remain when the
    // active stage has changed or a teacher has signed in.
    for (auto& icon : activeStageIcons)
        if (auto* image = icon.Get()) image->SetEnabled(false);
    const User& user = User::Instance();
    if (IsTeacher(user)) return;
    // Stage 1 is index 0. An ActiveStage of 0 gives -1 and returns here, before the cast to an
    // unsigned index.
    const int own = user.ActiveStage - 1;
    if (own < 0) return;
    const auto index = static_cast<std::size_t>(own);
    if (index < activeStageIcons.size())
        if (auto* icon = activeStageIcons[index].Get()) icon->SetEnabled(true);
    // Checked apart from the icons, because the lists are filled separately in the scene and may
    // differ in length.
    if (index < activeStageButtons.size() && index < activeStageImages.size())
        if (auto* button = activeStageButtons[index].Get()) button->SetSprite(activeStageImages[index]);
}

void StageSelectScript::OnStageSelect(int stage) {
    User& user = User::Instance();
    user.Stage = stage;
    const int count = LevelCount(stage);
    if (count == 0) {
        Engine::Log::Warning(Engine::Format("There is no stage {0} to open", stage));
        return;
    }
    if (IsTeacher(user)) {
        // Must come before GetScores, which sends this value as the level: stage 2 asks for
        // level=14&stage=2.
        user.UnlockedLevel = count;
        StartRoutine(GetScores());
        return;
    }
    // A learner at level 5 of active stage 2 gets 5 there, but all 11 levels on stage 1 and all 20
    // on stage 3.
    user.UnlockedLevel = stage == user.ActiveStage ? user.UnlockedActiveLevel : count;
    OpenLevelSelect();
}

void StageSelectScript::OpenLevelSelect() { OpenLevelMap(User::Instance().Stage); }

Engine::Routine StageSelectScript::GetScores() {
    // Declared outside the block because it is needed after the wait, while the request and the
    // User reference end with the block.
    std::shared_ptr<Engine::Http::Transfer> transfer;
    {
        User& user = User::Instance();
        auto request = Engine::Http::Request::Get(Engine::Format("{0}?level={1}&stage={2}",
                                                                 Network::Instance().levelScoreUrl(),
                                                                 user.UnlockedLevel, user.Stage));
        if (auto token = user.Token()) request.AddHeader("Authorization", *token);
        transfer = Engine::Http::Send(std::move(request));
    }
    co_await Engine::Completion(transfer);
    const Engine::Http::Response answer = transfer->Result();

    // The connection check decides how the answer is used.
    auto connected = std::make_shared<bool>(false);
    // Callback and routine are named before the wait: g++ 12 mishandles lambda temporaries
    // with captures inside a co_await expression.
    std::function<void(bool)> report = [connected](bool ok) { *connected = ok; };
    // The callback shares ownership of the flag, so a late report still writes to live memory. The
    // flag starts as false, so a check that ends without reporting counts as offline.
    auto check = Network::Instance().checkInternetConnection(report);
    co_await check;

    User& user = User::Instance();
    // Without a connection the answer is not used, even if it arrived whole.
    if (!*connected) {
        Engine::Log::Info("Error While Sending: " + ErrorText(answer));
    } else {
        Engine::Log::Info("Received Level Score: " + answer.body);
        if (!answer.HasAnswer() || answer.status != 200) {
            // A refused or failed request (401, 500, ...) carries no scores: the list stays.
            Engine::Log::Info("Error While Sending: " + ErrorText(answer));
        } else if (answer.body.find("Error") == std::string::npos) {
            if (auto levels = LevelsOf(answer.body)) {
                // An existing list is refilled in place rather than replaced, so other holders of
                // the same pointer see the new scores.
                if (!user.LevelScore) user.LevelScore = std::make_shared<std::vector<int>>();
                auto& scores = *user.LevelScore;
                // Cleared only once LevelsOf has accepted the answer; an unusable one leaves the
                // old scores standing.
                scores.clear();
                // A score of -1 is stored as 0: 3, -1, 2 becomes 3, 0, 2.
                for (int score : *levels) scores.push_back(score == -1 ? 0 : score);
            } else {
                Engine::Log::Warning("The level-score answer holds no level scores; the list is kept");
            }
        }
    }
    // Stands outside all the branches so that the teacher reaches the map whatever became of the
    // download.
    OpenLevelSelect();
}

}  // namespace Quendle::Container
