// The shared records: what the back-end's answers read as, and what the payloads carry.
#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/Enums.h"
#include "_PROJECT/JsonObjects.h"
#include "_PROJECT/Payloads.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>

namespace {

using namespace Quendle::Container;
using Models::GameTypes;

// The cases run the six values 0 to 5 and one number past each end. The cast lets 6 and -1 reach
// both functions, which answer slot 0 and "null" for them.
TEST(GameKinds, ScoreSlotAndUploadFormValue) {
    struct Case {
        int value;
        int slot;
        const char* form;
    };
    // The slot is not simply the value plus one: 3 takes slot 6, while 4 and 5 keep slots 4 and 5.
    // Those two also share the form value "game_mm", so only the slot tells them apart.
    const Case cases[] = {{0, 1, "game_wb"}, {1, 2, "game_ss"}, {2, 3, "game_sm"}, {3, 6, "null"},
                          {4, 4, "game_mm"}, {5, 5, "game_mm"}, {6, 0, "null"},    {-1, 0, "null"}};
    for (const auto& c : cases) {
        auto type = static_cast<GameTypes>(c.value);
        EXPECT_EQ(Models::ScoreSlot(type), c.slot) << c.value;
        EXPECT_EQ(Models::FormValue(type), c.form) << c.value;
    }
    EXPECT_TRUE(IsUpload(RequestTypes::SET_LEVEL_SCORES));
    EXPECT_TRUE(IsUpload(RequestTypes::SET_GAME_SCORES));
    EXPECT_TRUE(IsUpload(RequestTypes::SET_STICKERS));
    for (auto type : {RequestTypes::LOGIN, RequestTypes::LOG_OUT, RequestTypes::GET_LEVEL_SCORES,
                      RequestTypes::GET_GAME_SCORES, RequestTypes::GET_STICKERS})
        EXPECT_FALSE(IsUpload(type));
}

TEST(Answers, SignInAnswersOfLearnerAndTeacher) {
    Engine::LogCapture log;
    // The answer carries keys the record does not declare ("favourite", "extra") and nulls for two
    // dates. Reading must skip the first and accept the second.
    auto learner = Engine::Json::FromJson<JsonObjects::UserData>(
        R"({"data":{"learner":{"id":7,"class_id":2,"username":"amy","name":"Amy","surname":"Rowe","gender":"f",
            "age":6,"home_language":"en","created_at":"2023-10-08T09:00:00Z","updated_at":null,"deleted_at":null,
            "stage":1,"level":3,"favourite":"ignored"},"token":"tok-1"},"extra":[1,2]})");
    ASSERT_TRUE(learner) << learner.Error();
    EXPECT_EQ(learner->data.learner.username, "amy");
    // This answer has no email key at all, so the field keeps its empty default.
    EXPECT_EQ(learner->data.learner.email, "");
    EXPECT_EQ(learner->data.learner.stage, 1);
    EXPECT_EQ(learner->data.learner.level, 3);
    EXPECT_EQ(learner->data.token, "tok-1");
    EXPECT_EQ(learner->data.learner.created_at.value, "2023-10-08T09:00:00Z");

    auto teacher = Engine::Json::FromJson<JsonObjects::UserData>(
        R"({"data":{"learner":{"email":"t@school.test","stage":2,"level":3,"deleted_at":{"at":"x"}},"token":"tok-2"}})");
    ASSERT_TRUE(teacher) << teacher.Error();
    EXPECT_EQ(teacher->data.learner.email, "t@school.test");
    // The date field keeps whatever JSON stood there: a string above, an object here, and its
    // members can still be looked up.
    EXPECT_EQ(teacher->data.learner.deleted_at.value["at"], "x");

    // A page that is not JSON and a text cut off halfway both give a false result, which callers
    // test before they use the record.
    EXPECT_FALSE(Engine::Json::FromJson<JsonObjects::UserData>("<html>502 Bad Gateway</html>"));
    EXPECT_FALSE(Engine::Json::FromJson<JsonObjects::UserData>(R"({"data":{"learner":)"));
    // Both tokens begin with "tok-", so this one search shows that neither was logged, not even by
    // the failed reads.
    EXPECT_FALSE(log.ContainsSubstring("tok-"));
}

TEST(Answers, ScoresAndStickers) {
    auto levels = Engine::Json::FromJson<JsonObjects::LevelScore>(R"({"data":{"stage":1,"levels":[3,4,-1]}})");
    ASSERT_TRUE(levels);
    // The -1 comes through as it was sent; reading does not clamp or drop it.
    EXPECT_EQ(levels->data.levels, (std::vector<int>{3, 4, -1}));

    auto table = Engine::Json::FromJson<JsonObjects::Stage2GameScore>(
        R"({"levels":[{"level":1,"sounds":[{"sound":"sh","scores":[1,2,3,0,0,0]},{"sound":"ch","scores":[0,0,0,0,4,0]}]}]})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->levels.size(), 1u);
    EXPECT_EQ(table->levels[0].sounds[1].scores[4], 4);

    auto stickers = Engine::Json::FromJson<JsonObjects::StickerMap>(
        R"({"data":{"stickers":[{"id":1,"level_num":3,"name":"stage1_level3_2","created_at":"c","updated_at":"u",
            "deleted_at":null,"pivot":{"learner_id":7,"id":1}}]}})");
    ASSERT_TRUE(stickers);
    ASSERT_EQ(stickers->data.stickers.size(), 1u);
    EXPECT_EQ(stickers->data.stickers[0].name, "stage1_level3_2");
    EXPECT_EQ(stickers->data.stickers[0].pivot.learner_id, 7);

    // A missing list is not a failed read. It gives an empty vector, so code that walks the
    // stickers needs no special case.
    auto none = Engine::Json::FromJson<JsonObjects::StickerMap>(R"({"data":{}})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->data.stickers.empty());
}

// The whole text is compared, so a reordered key or an added space fails the test.
TEST(Answers, StickerBooksWriteTheirKeysInDeclaredOrder) {
    JsonObjects::JsonStage2Reward book;
    book.levels.push_back({1, {{"sh", {false, true, false}}}});
    EXPECT_EQ(Engine::Json::ToJson(book), R"({"levels":[{"level":1,"sounds":[{"sound":"sh","rewards":[false,true,false]}]}]})");
}

struct WordRecord {
    std::string word;
    float percent = 0;
    std::string attempt_datetime;
};
QUENDLE_JSON_RECORD(WordRecord, word, percent, attempt_datetime)

TEST(Payloads, UploadAndLocalUpdateOfAGameScore) {
    // The word holds quotes and a letter outside ASCII: the quotes must come out escaped and the
    // letter unchanged. The percent is a float, and must be written as 0.85 and not with the
    // digits a widening to double would add.
    WordRecord record{"ship \"é\"", 0.85f, "12/26/2026 09:05:00"};
    GameScoreDto upload(GameTypes::MEGA_MATCH_2, 3, 1, record, "12/26/2026 09:05:00");
    // This constructor takes no level of play and no table, so currentLevel stays 0 and both table
    // pointers stay null.
    EXPECT_EQ(upload.currentLevel, 0);
    EXPECT_EQ(upload.previousGameScoreData, nullptr);
    EXPECT_EQ(upload.stage2PreviousGameScoreData, nullptr);
    ASSERT_TRUE(upload.LevelScore());
    EXPECT_EQ(*upload.LevelScore(), R"({"word":"ship \"é\"","percent":0.85,"attempt_datetime":"12/26/2026 09:05:00"})");
    // The text is taken when the payload is made: later changes of the running record are not in it.
    record.percent = 1;
    EXPECT_NE(upload.LevelScore()->find("0.85"), std::string::npos);

    auto table = std::make_shared<JsonObjects::GameScoreData>();
    auto stage2 = std::make_shared<JsonObjects::Stage2GameScore>();
    struct Case {
        int stage;
        GameScoreTable given;
        bool stage1Table, stage2Table;
    };
    // The stage decides which table is accepted: 1 and 3 take the plain one, 2 takes the one with
    // sounds. A table of the wrong kind, as in {2, table}, or a stage with none, as in {4,
    // stage2}, leaves both pointers unset.
    const Case cases[] = {{1, table, true, false}, {3, table, true, false}, {2, stage2, false, true},
                          {2, table, false, false}, {4, stage2, false, false}};
    for (const auto& c : cases) {
        GameScoreDto update(GameTypes::WORD_BUILDER, 2, c.stage, 5, c.given, "t");
        // Pointers are compared here, so an equal copy of the table would fail.
        EXPECT_EQ(update.previousGameScoreData == table, c.stage1Table) << c.stage;
        EXPECT_EQ(update.stage2PreviousGameScoreData == stage2, c.stage2Table) << c.stage;
        // A payload made from a table carries no score text; only the one made from a record does.
        EXPECT_FALSE(update.LevelScore());
        EXPECT_EQ(update.currentLevel, 5);
    }
    // Shared, not copied: raising through the payload raises the user's table.
    table->levels.push_back({1, {0, 0, 0, 0, 0, 0}});
    GameScoreDto update(GameTypes::WORD_BUILDER, 2, 1, 1, table, "t");
    update.previousGameScoreData->levels[0].scores[0] = 2;
    EXPECT_EQ(table->levels[0].scores[0], 2);
}

TEST(Payloads, FieldsNoConstructorSetsStayZero) {
    auto list = std::make_shared<std::vector<int>>(std::vector<int>{1, 2});
    // Neither argument reaches level, though both are level-like numbers.
    EXPECT_EQ(LevelScoreDto(2, 9).level, 0);
    LevelScoreDto local(list, 3, 2);
    EXPECT_EQ(local.levelScores, list);
    EXPECT_EQ(local.level, 0);
    // With four arguments the third becomes currentLevel (7) and the fourth stageScore (40). No
    // list is given, so the pointer is null.
    LevelScoreDto upload(3, 2, 7, 40);
    EXPECT_EQ(upload.currentLevel, 7);
    EXPECT_EQ(upload.stageScore, 40);
    EXPECT_EQ(upload.levelScores, nullptr);
    // The stage is not read out of the sticker's name: "stage1_level1_1" still gives 0.
    EXPECT_EQ(StickerDto("stage1_level1_1").Stage(), 0);

    // The request remembers which kind of payload it holds. Asking for that kind gives a pointer
    // to it, asking for another gives null, so a caller can test the kind by asking.
    ApiRequest request("amy", StickerDto("stage1_level1_1"), RequestTypes::SET_STICKERS, nullptr);
    ASSERT_TRUE(request.Payload<StickerDto>());
    EXPECT_EQ(request.Payload<StickerDto>()->stickerName, "stage1_level1_1");
    EXPECT_EQ(request.Payload<GameScoreDto>(), nullptr);
    EXPECT_FALSE(request.listener);
}

}  // namespace
