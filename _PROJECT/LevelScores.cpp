/*
 * Keeps the game scores and the map state of the stages as shared in-memory objects, loaded lazily
 * from JSON assets. Scores go in through AddScore, which holds the best result per entry;
 * GetLevelScore first merges duplicates and then averages a level's entries into one number.
 * SetLevelScore takes such a number and turns it into bubble kind, stars and the unlocking of the
 * next level. The functions at the end create one object per stage on first use and hand out
 * shared pointers, so a change made through one holder is seen by the others.
 */
#include "_PROJECT/LevelScores.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/extensions/NumericExtensions.h"

#include <algorithm>
#include <map>

namespace Quendle::Container {

namespace {

// An empty `sound` acts as a wildcard on the query side only: an entry with an empty gameSound is
// not found by a query that names a sound.
bool Matches(const LevelScoresScriptableObject::GameScoreContainer& entry, int level, const std::string& game,
             const std::string& sound) {
    return entry.gameLevel == level && entry.gameName == game && (sound.empty() || entry.gameSound == sound);
}

}  // namespace

void LevelScoresScriptableObject::AddScore(int level, const std::string& game, int score, const std::string& sound) {
    AddScore(GameScoreContainer(level, game, score, sound));
}

void LevelScoresScriptableObject::AddScore(const GameScoreContainer& container) {
    const int index = GetGameScoreContainerIndex(container.gameLevel, container.gameName, container.gameSound);
    if (index < 0) {
        Scores.push_back(container);
        return;
    }
    auto at = Scores.begin() + index;
    // An equal score also stops here, so only a strictly higher one replaces the entry. With 3
    // stored, a 3 or a 2 changes nothing and a 4 takes its place.
    if (at->gameScore >= container.gameScore) return;
    // erase returns the position that followed the removed entry; inserting there puts the new
    // entry at the old index, so the list order is kept.
    at = Scores.erase(at);
    Scores.insert(at, container);
}

const LevelScoresScriptableObject::GameScoreContainer* LevelScoresScriptableObject::GetGameScoreContainer(
    int level, const std::string& game, const std::string& sound) const {
    // The result points into Scores, so adding, merging or restoring scores can leave it dangling;
    // use it before the next change.
    const int index = GetGameScoreContainerIndex(level, game, sound);
    return index < 0 ? nullptr : &Scores[static_cast<std::size_t>(index)];
}

const LevelScoresScriptableObject::GameScoreContainer* LevelScoresScriptableObject::FindGameScoreContainer(
    int level, const std::string& game, const std::string& sound) const {
    return GetGameScoreContainer(level, game, sound);
}

int LevelScoresScriptableObject::GetGameScoreContainerIndex(int level, const std::string& game,
                                                            const std::string& sound) const {
    // The first match in list order wins, which matters while duplicates exist or when an empty
    // sound matches several entries.
    for (std::size_t i = 0; i < Scores.size(); ++i)
        if (Matches(Scores[i], level, game, sound)) return static_cast<int>(i);
    return -1;
}

std::string LevelScoresScriptableObject::CleanScoreGameString(int i) {
    switch (i) {
        case 0: return "WB";
        case 1: return "SnS";
        case 2: return "SM";
        default: return {};
    }
}

void LevelScoresScriptableObject::CleanScores(int level) {
    // Replaces every entry that `pick` selects with one entry of their best score at the end,
    // when there is more than one.
    auto merge = [this, level](const std::string& game, const std::string& sound, auto pick) {
        int count = 0, best = 0;
        // The first hit seeds `best` and later hits can only raise it. Entries of 2, 4 and 3 for
        // one game give a count of 3 and a best of 4.
        for (const auto& entry : Scores)
            if (pick(entry)) best = count++ == 0 ? entry.gameScore : std::max(best, entry.gameScore);
        // A lone entry keeps its place in the list; only real duplicates are removed and re-added
        // at the end.
        if (count < 2) return;
        Scores.erase(std::remove_if(Scores.begin(), Scores.end(), pick), Scores.end());
        Scores.emplace_back(level, game, best, sound);
    };
    // On stage 2 the same game counts once per sound, so duplicates are sought per sound; on other
    // stages the sound is ignored and a game's entries on the level collapse into one. The stage
    // is that of the current user, not this object's Stage.
    const bool stage2 = User::Instance().Stage == 2;
    for (int i = 0; i < 3; ++i) {
        const std::string game = CleanScoreGameString(i);
        if (stage2) {
            const auto& sounds = GlobalData::Instance().allSounds;
            auto list = sounds.find(Engine::Format("level{0}", level));
            if (list == sounds.end()) continue;
            for (const auto& sound : list->second)
                merge(game, sound, [&](const GameScoreContainer& e) {
                    return e.gameLevel == level && e.gameName == game && e.gameSound == sound;
                });
        } else {
            merge(game, "", [&](const GameScoreContainer& e) { return e.gameLevel == level && e.gameName == game; });
        }
    }
}

int LevelScoresScriptableObject::GetLevelScore(int level) {
    // Merging must come first: a repeated game would otherwise count towards the required number
    // and weigh twice in the mean. This changes Scores even though the caller only asks for a
    // value.
    CleanScores(level);
    int count = 0;
    double sum = 0;
    for (const auto& entry : Scores)
        if (entry.gameLevel == level) {
            ++count;
            sum += entry.gameScore;
        }
    if (count == 0) return 0;
    // A stage-2 level with 2 sounds needs 6 entries. Elsewhere 3 are enough: 4, 3 and 3 average
    // 3.33 and give 3, while two entries still give 0.
    const int needed = User::Instance().Stage == 2 ? GlobalData::Instance().numberOfSoundsInLevel * 3 : 3;
    if (count < needed) return 0;
    return static_cast<int>(Engine::RoundHalfToEven(sum / count));
}

void MapCreationScriptableObject::SetLevelScore(int level, int levelScore) {
    // For level 0 or below this wraps to a huge index, which is harmless because the check below
    // rejects the level before the index is used.
    const auto at = static_cast<std::size_t>(level - 1);
    if (level < 1 || at >= levelTypes.size() || at >= starRatings.size()) {
        Engine::Log::Warning(Engine::Format("The level set has no level {0}; its score is not set", level));
        return;
    }
    levelTypes[at] = levelScore == 4 ? LevelType::Diamond : LevelType::Normal;
    starRatings[at] = TarnwickCore::Extensions::NumericExtensions::Clamp(levelScore, 0, 3);
    const auto locks = levelLockedStatuses.size();
    // Index `level` is the next level, since lists start at level 1 in slot 0. A score of 4 on
    // level 3 sets slot 2 to Diamond with 3 stars and unlocks slot 3. The last level has no
    // successor to unlock, and a score of 0 never locks anything again.
    if (levelScore > 0 && static_cast<std::size_t>(level) != locks && static_cast<std::size_t>(level) < locks)
        levelLockedStatuses[static_cast<std::size_t>(level)] = false;
}

// Appends to all five lists in one call, so an index means the same level in each. Calling the
// single Add functions alone shifts the lists against each other.
void MapCreationScriptableObject::AddLevel(Float3 levelBlobTransform, LevelType levelType, int starRating,
                                           bool levelLockedStatus, std::vector<std::string> incompleteSprite,
                                           std::vector<std::string> completeSprite) {
    AddTransform(levelBlobTransform);
    AddLevelType(levelType);
    AddStarRating(starRating);
    AddLevelLockedStatus(levelLockedStatus);
    AddAssociatedSprite(std::move(incompleteSprite), std::move(completeSprite));
}

namespace LevelModelAssets {

namespace {

template <typename T>
std::map<int, std::shared_ptr<T>>& Instances() {
    // Each asset type gets its own static map, so the score table and the level set of the same
    // stage never share a slot.
    static std::map<int, std::shared_ptr<T>> instances;
    return instances;
}

// Returns `empty` when the asset is missing or does not parse, so callers always receive a usable
// object and the log holds the cause.
template <typename T>
T ReadShipped(const std::string& key, T empty) {
    auto text = Engine::Assets::Store::Instance().LoadTextNow(key);
    if (!text) {
        Engine::Log::Error("No settings asset found for key " + key);
        return empty;
    }
    auto record = Engine::Json::FromJson<T>(text->text);
    if (!record) {
        Engine::Log::Error("The settings asset " + key + " cannot be read: " + record.Error());
        return empty;
    }
    return std::move(record).Value();
}

LevelScoresScriptableObject ShippedScores(int stage) {
    return ReadShipped(LevelScoreKey(stage), LevelScoresScriptableObject(stage));
}
MapCreationScriptableObject ShippedSet(int stage) { return ReadShipped(LevelSetKey(stage), MapCreationScriptableObject{}); }

template <typename T, typename Make>
std::shared_ptr<T> Instance(int stage, Make make) {
    // Checked before the map is touched, because operator[] would create a slot for an invalid
    // stage.
    if (stage < 1 || stage > 4) return nullptr;
    auto& instances = Instances<T>();
    auto& slot = instances[stage];
    // Reads the asset only while the slot is empty. An empty fallback is kept as well, so a failed
    // read is not retried until Reset.
    if (!slot) slot = std::make_shared<T>(make(stage));
    return slot;
}

}  // namespace

std::string LevelScoreKey(int stage) { return Engine::Format("Assets/_PROJECT/ScriptableObjects/LevelScoreForStage{0}", stage); }
std::string LevelSetKey(int stage) { return Engine::Format("Assets/_PROJECT/ScriptableObjects/LevelSetForStage{0}", stage); }

std::shared_ptr<LevelScoresScriptableObject> LevelScores(int stage) {
    return Instance<LevelScoresScriptableObject>(stage, ShippedScores);
}
std::shared_ptr<MapCreationScriptableObject> LevelSet(int stage) { return Instance<MapCreationScriptableObject>(stage, ShippedSet); }

// Assigns into the existing object instead of replacing the pointer, so current holders see the
// restored content.
void RestoreShipped(LevelScoresScriptableObject& scores, int stage) { scores = ShippedScores(stage); }
void RestoreShipped(MapCreationScriptableObject& levelSet, int stage) { levelSet = ShippedSet(stage); }

// Holders of an earlier pointer keep their old object, which is then no longer the one handed out
// to new callers.
void Reset() {
    Instances<LevelScoresScriptableObject>().clear();
    Instances<MapCreationScriptableObject>().clear();
}

}  // namespace LevelModelAssets

}  // namespace Quendle::Container
