// The JSON record binder over every record kind the program reads: the back-end's answers, the
// store's records, the sticker books, and the games' documents and score records. Any text
// either binds or is refused; a record that binds writes out as text that binds again to the
// same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Submodules/QDL_MM/LevelScore.h"
#include "Submodules/QDL_MM/StageDocument.h"
#include "Submodules/QDL_SM/LevelScore.h"
#include "Submodules/QDL_SM/QuestionsDocument.h"
#include "Submodules/QDL_SM/SoundsDocument.h"
#include "Submodules/QDL_SM/WordsDocument.h"
#include "Submodules/QDL_SnS/JsonDocuments.h"
#include "Submodules/QDL_SnS/LevelScore.h"
#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "Submodules/QDL_WB/JsonLevels.h"
#include "Submodules/QDL_WB/LevelScore.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Models.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace Quendle::Container;
namespace WB = Quendle::WordBuilder;
namespace SnS = Quendle::SoundsAndSymbols;
namespace SM = Quendle::SoundManipulation;
namespace MM = Quendle::MegaMatch;

template <typename T>
void Bind(std::string_view text) {
    auto record = Engine::Json::FromJson<T>(text);
    if (!record) return;
    const std::string written = Engine::Json::ToJson(*record);
    auto again = Engine::Json::FromJson<T>(written);
    QuendleFuzz::Require(bool(again), "a record the binder wrote binds again");
    QuendleFuzz::Require(Engine::Json::ToJson(*again) == written, "a record survives writing and reading unchanged");
}

template <typename... Records>
struct Kinds {
    static constexpr unsigned count = sizeof...(Records);
    static void Run(unsigned which, std::string_view text) {
        unsigned i = 0;
        ((i++ == which ? Bind<Records>(text) : void()), ...);
    }
};

using All = Kinds<
    // back-end answers and their parts
    Learner, Data, Pivot, Sticker, ScoreData, Stage2GameScoreData, Stage2Level, JsonObjects::UserData,
    JsonObjects::LevelScoreData, JsonObjects::LevelScore, JsonObjects::GameScoreData, JsonObjects::Stage2GameScore,
    JsonObjects::StickerData, JsonObjects::StickerMap,
    // sticker books and the sound picker's map
    JsonRewardLevel, JsonStage2Sound, JsonStage2Level, JsonRewardStage, JsonSoundSelectLevel, JsonObjects::JsonReward,
    JsonObjects::JsonStage2Reward, JsonObjects::JsonSoundSelectMap,
    // the store's records
    Models::UserData, Models::LevelScoreData,
    // the games' documents and score records
    WB::JsonWord, WB::JsonLevel, WB::JsonLevels, WB::JsonKey, WB::JsonKeyboard, WB::WordScore, WB::LevelScore,
    SnS::JsonQuestion, SnS::JsonLevelQuestions, SnS::JsonStageQuestions, SnS::JsonAnswer, SnS::JsonLevelAnswers,
    SnS::JsonStageAnswers, SnS::QuestionScore, SnS::LevelScore,
    SM::JsonWord, SM::JsonStageWords, SM::JsonSound, SM::JsonLevelSounds, SM::JsonStageSounds, SM::JsonQuestion,
    SM::JsonSoundCodes, SM::JsonLevelQuestions, SM::JsonStageQuestions, SM::CodesSelected, SM::QuestionScore,
    MM::JSONScoreThreshold, MM::JSONAnswer, MM::JSONQuestion, MM::JSONSoundStage2, MM::JSONLevel, MM::JSONStage,
    MM::Question, MM::LevelScore>;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// The first byte picks the record kind; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [which, text] = QuendleFuzz::Choose(data, size, All::count);
    All::Run(which, text);
    return 0;
}
