// The hub's local progress model, one pair of settings objects per stage: the level-score
// table (the best score of every game on every level, per stage-2 sound, and the rule that
// turns a level's game scores into its level score) and the level set of the map (per level
// its bubble position, kind, stars, lock and map pictures).
//
// The shipped objects are the assets "Assets/_PROJECT/ScriptableObjects/LevelScoreForStage{n}"
// and ".../LevelSetForStage{n}" (JSON in the form the reward scene writes them). Each asset is
// one process-wide instance: whoever reaches it, by a scene field or by its key, shares it.
#pragma once
#include "engine/core/Math.h"
#include "engine/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quendle::Container {

// A 3-float vector as the model's JSON writes it: {"x":..,"y":..,"z":..}.
struct Float3 {
    float x = 0, y = 0, z = 0;
    Engine::Vector3 ToVector() const { return {x, y, z}; }
    bool operator==(const Float3&) const = default;
};
QUENDLE_JSON_RECORD(Float3, x, y, z)

class LevelScoresScriptableObject {
public:
    struct GameScoreContainer {
        int gameLevel = 0;      // level number, from 1
        std::string gameName;   // "WB", "SnS", "SM", "MM" or "HW"
        std::string gameSound;  // the stage-2 sound; empty on other stages
        int gameScore = 0;      // best game score 0..4

        GameScoreContainer() = default;
        GameScoreContainer(int level, std::string game, int score, std::string sound)
            : gameLevel(level), gameName(std::move(game)), gameSound(std::move(sound)), gameScore(score) {}
        bool operator==(const GameScoreContainer&) const = default;
    };

    std::int32_t Stage = 0;
    std::vector<GameScoreContainer> Scores;  // one entry per (level, game, sound), in insertion order

    LevelScoresScriptableObject() = default;
    explicit LevelScoresScriptableObject(int stage) : Stage(stage) {}

    // Records a game's score: appended when the (level, game, sound) has no entry, replacing
    // the entry in place when it is higher; a score never goes down.
    void AddScore(int level, const std::string& game, int score, const std::string& sound);
    void AddScore(const GameScoreContainer& container);
    // Matching: same level and game, and an empty queried sound matches any sound.
    const GameScoreContainer* GetGameScoreContainer(int level, const std::string& game, const std::string& sound) const;
    const GameScoreContainer* FindGameScoreContainer(int level, const std::string& game, const std::string& sound) const;
    int GetGameScoreContainerIndex(int level, const std::string& game, const std::string& sound) const;
    // The level score 0..4: the mean of the level's game scores rounded half to even, once
    // enough games are scored (3, or 3 per sound of the level on stage 2), else 0.
    int GetLevelScore(int level);
    // Merges the duplicates of Word Builder, Sounds and Symbols and Sound Manipulation of a
    // level into one entry with their best score, appended at the end.
    void CleanScores(int level);
    static std::string CleanScoreGameString(int i);

    int GetStage() const { return Stage; }
    const std::vector<GameScoreContainer>& GetScores() const { return Scores; }
};
QUENDLE_JSON_RECORD(LevelScoresScriptableObject::GameScoreContainer, gameLevel, gameName, gameSound, gameScore)
QUENDLE_JSON_RECORD(LevelScoresScriptableObject, Stage, Scores)

enum class LevelType : std::int32_t { Normal = 0, Diamond = 1 };

class MapCreationScriptableObject {
public:
    struct AssociatedSpriteContainer {
        std::vector<std::string> incompleteSprite;  // picture names before the level is done
        std::vector<std::string> completeSprite;    // picture names once it is done
        std::vector<Float3> position;               // parallel to the picture lists
        std::vector<Float3> scale;

        AssociatedSpriteContainer() = default;
        AssociatedSpriteContainer(std::vector<std::string> incomplete, std::vector<std::string> complete)
            : incompleteSprite(std::move(incomplete)), completeSprite(std::move(complete)) {}
        bool operator==(const AssociatedSpriteContainer&) const = default;
    };

    // Parallel lists, index = level - 1.
    std::vector<Float3> levelBlobTransforms;
    std::vector<LevelType> levelTypes;
    std::vector<std::int32_t> starRatings;  // 0..3
    std::vector<bool> levelLockedStatuses;  // true while locked
    std::vector<AssociatedSpriteContainer> associatedSprites;

    // Diamond for 4, else normal; stars Clamp(levelScore, 0, 3); a score above 0 unlocks the
    // next level. A level outside the lists changes nothing (a warning).
    void SetLevelScore(int level, int levelScore);

    // Builds the asset: one level appended to all five lists.
    void AddLevel(Float3 levelBlobTransform, LevelType levelType, int starRating, bool levelLockedStatus,
                  std::vector<std::string> incompleteSprite, std::vector<std::string> completeSprite);
    void AddTransform(Float3 transform) { levelBlobTransforms.push_back(transform); }
    void AddLevelType(LevelType type) { levelTypes.push_back(type); }
    void AddStarRating(int rating) { starRatings.push_back(rating); }
    void AddLevelLockedStatus(bool locked) { levelLockedStatuses.push_back(locked); }
    void AddAssociatedSprite(std::vector<std::string> incomplete, std::vector<std::string> complete) {
        associatedSprites.emplace_back(std::move(incomplete), std::move(complete));
    }

    const std::vector<Float3>& GetTransforms() const { return levelBlobTransforms; }
    const std::vector<LevelType>& GetLevelTypes() const { return levelTypes; }
    const std::vector<std::int32_t>& GetStarRatings() const { return starRatings; }
    const std::vector<bool>& GetLevelLockedStatuses() const { return levelLockedStatuses; }
    const std::vector<AssociatedSpriteContainer>& GetAssociateSprites() const { return associatedSprites; }
};
QUENDLE_JSON_RECORD(MapCreationScriptableObject::AssociatedSpriteContainer, incompleteSprite, completeSprite, position, scale)
QUENDLE_JSON_RECORD(MapCreationScriptableObject, levelBlobTransforms, levelTypes, starRatings, levelLockedStatuses,
                    associatedSprites)

// The eight shipped assets, each one shared instance for the whole process.
namespace LevelModelAssets {
std::string LevelScoreKey(int stage);  // "Assets/_PROJECT/ScriptableObjects/LevelScoreForStage{0}"
std::string LevelSetKey(int stage);    // "Assets/_PROJECT/ScriptableObjects/LevelSetForStage{0}"
// The instance of the stage's asset, read from the content on first use; none for a stage
// outside 1..4. A shipped asset that is missing or unreadable starts empty (an error line).
std::shared_ptr<LevelScoresScriptableObject> LevelScores(int stage);
std::shared_ptr<MapCreationScriptableObject> LevelSet(int stage);
// Puts the instance back to the shipped content (the same instance, changed in place).
void RestoreShipped(LevelScoresScriptableObject& scores, int stage);
void RestoreShipped(MapCreationScriptableObject& levelSet, int stage);
// Forgets every instance (tests): the next use reads the content again.
void Reset();
}  // namespace LevelModelAssets

}  // namespace Quendle::Container
