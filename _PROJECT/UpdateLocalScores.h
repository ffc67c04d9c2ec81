// The reward scene's score upkeep: folds the star count of the game that just ended into the
// level-score model of the stage, derives the level score, sets the level's stars on the
// level set, keeps the model in the user's two files "StageInfo_{stage}.json" and
// "StageScore_{stage}.json", raises the user's stored level score and uploads it.
#pragma once
#include "_PROJECT/LevelScores.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container {

class UpdateLocalScores final : public Engine::Behaviour {
public:
    // Set in the scene: the four stages' assets, position = stage - 1.
    std::vector<std::shared_ptr<MapCreationScriptableObject>> levelSetInfoArray;
    std::shared_ptr<MapCreationScriptableObject> levelSetInfo;
    std::vector<std::shared_ptr<LevelScoresScriptableObject>> levelScoreInfoArray;
    std::shared_ptr<LevelScoresScriptableObject> levelScoreInfo;
    // The stage score every level-score upload carries (also those sent at a sign-in).
    static constexpr int kStageScore = 0;
    int stageScore = kStageScore;  // sent with every level-score upload

    // The pair of User.Stage, brought to the signed-in user's saved state (RefreshInfo).
    void SetLevelInfo();
    // Records the last game's score, sets the level's score on the level set and saves both.
    void UpdateLevelInfo();
    // Raises the user's stored level score of the current level and uploads it.
    void SendLevelScoresToServer();

    std::shared_ptr<MapCreationScriptableObject> GetSetSO() const { return levelSetInfo; }
    std::shared_ptr<LevelScoresScriptableObject> GetScoresSO() const { return levelScoreInfo; }

    // Takes the stage's two assets from the asset store instead of the scene's arrays.
    Engine::Routine SetLevelInfo(int stage);
    // The current pair becomes the shipped content with the user's two files read over it. A
    // file that is missing or cannot be read leaves its object as shipped, with one warning.
    void RefreshInfo();

    // "StageInfo_{0}.json" and "StageScore_{0}.json".
    static std::string StageInfoFile(int stage);
    static std::string StageScoreFile(int stage);
    // The score the last game reported, by its tag; 0 for no tag or an unknown one.
    static int LastGameScore(const std::string& tag);

private:
    void SaveModel();
    int stageOfPair_ = 0;
};

}  // namespace Quendle::Container
