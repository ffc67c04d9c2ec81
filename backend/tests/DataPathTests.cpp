// The authenticated paths over HTTP: tokens, level scores, game scores and stickers,
// with the answer shapes the hub reads and the checks of what is uploaded.
#include "backend/Protocol.h"
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;
using Testing::MegaMatchRecord;
using Testing::WordBuilderRecord;

// GoogleTest builds a new fixture for each test, so no test sees another's uploads. The members
// depend on their order: the client needs the running back-end's port, and the three tokens need
// the client.
class DataPaths : public ::testing::Test {
protected:
    TestBackend backend;
    BackendClient client{backend.Port()};
    std::string ann = Bearer(client.SignIn("ann", "ann-pass-1"));
    std::string ben = Bearer(client.SignIn("ben", "ben-pass-2"));
    std::string tess = Bearer(client.SignIn("tess@school.test", "tess-pass-3"));

    // The lookup is dereferenced unchecked, so the login must be one of the seeded accounts.
    std::int64_t Id(const char* login) { return backend.Data().FindAccount(login)->id; }

    // The form is ignored for GET, whose parameters are already in the target's query string.
    Testing::Answer Call(const std::string& method, const std::string& target, const Fields& form,
                         const std::string& authorization) {
        return method == "GET" ? client.Get(target, authorization) : client.Post(target, form, authorization);
    }
};

struct PathCase {
    const char* method;
    const char* target;
    Fields form;
};

// These requests are well formed and get 200 with a live token, so when one is refused in the test
// below, the header is the cause.
const PathCase AuthenticatedPaths[] = {
    {"GET", "/api/learner/score?level=3&stage=1", {}},
    {"POST", "/api/learner/score", {{"stage", "1"}, {"stage_score", "7"}, {"level", "1"}, {"level_score", "2"}}},
    {"GET", "/api/learner/gameScore?&stage=1", {}},
    {"POST", "/api/learner/gameScore",
     {{"game", "game_wb"}, {"game_score", "0"},
      {"details", WordBuilderRecord(1, 1, "a", "01/02/2026 10:00:00", {"01/02/2026 10:01:00"})}}},
    {"GET", "/api/learner/sticker", {}},
    {"POST", "/api/learner/sticker", {{"sticker_name", "stage1_level1_1"}}},
};

TEST_F(DataPaths, EveryPathNeedsALiveBearerToken) {
    // A second sign-in gives ann another token, and logging out with it revokes that one alone:
    // the fixture's own token must still be accepted further down.
    auto revoked = client.SignIn("ann", "ann-pass-1");
    ASSERT_EQ(client.Get("/api/learner/logout", Bearer(revoked)).status, 200);
    // "Bearer " is 7 characters long, so this leaves the bare token.
    auto raw = ann.substr(7);
    const std::pair<const char*, std::string> refused[] = {
        {"no header", ""},
        {"unknown token", "Bearer not-a-token"},
        {"token without the scheme", raw},
        {"scheme twice", "Bearer " + ann},
        {"revoked token", Bearer(revoked)},
        {"other scheme", "Basic " + raw},
    };
    for (const auto& path : AuthenticatedPaths) {
        SCOPED_TRACE(std::string(path.method) + " " + path.target);
        // The refused calls come before the accepted one, so an upload stored in spite of its 401
        // would add to the counts checked at the end.
        for (const auto& [what, header] : refused) {
            SCOPED_TRACE(what);
            auto answer = Call(path.method, path.target, path.form, header);
            EXPECT_EQ(answer.status, 401);
            EXPECT_EQ(answer.Json()["message"], "Unauthenticated.");
        }
        // The live token is used once per path. The table has one gameScore POST and one sticker
        // POST, which gives the counts of 1 below.
        EXPECT_EQ(Call(path.method, path.target, path.form, ann).status, 200);
    }
    // None of the refused uploads was stored: only the accepted ones.
    EXPECT_EQ(backend.Data().GameUploads(Id("ann")).size(), 1u);
    EXPECT_EQ(backend.Data().Stickers(Id("ann")).size(), 1u);
}

TEST_F(DataPaths, HealthcheckAnswersWithoutAToken) {
    auto answer = client.Get("/api/learner/healthcheck");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "OK");
    // A live token is sent so that the 404 is about the path and not about missing authorization.
    EXPECT_EQ(client.Get("/api/learner/nothing", ann).status, 404);
}

// Follows one score through the upload's reply, the download, the stored account and a new
// sign-in, so that the four agree.
TEST_F(DataPaths, LevelScoresKeepTheBestPerUserAndUnlockTheNextLevel) {
    auto set = [&](const std::string& who, const char* stage, const char* level, const char* score) {
        return client.Post("/api/learner/score",
                           {{"stage", stage}, {"stage_score", "5"}, {"level", level}, {"level_score", score}}, who);
    };
    ASSERT_EQ(set(ann, "1", "3", "3").status, 200);
    auto lower = set(ann, "1", "3", "1");
    ASSERT_EQ(lower.status, 200);
    // The reply carries the stored best, 3, and not the 1 just sent.
    EXPECT_EQ(lower.Json()["data"]["level_score"], 3);

    auto got = client.Get("/api/learner/score?level=4&stage=1", ann).Json();
    EXPECT_EQ(got["data"]["stage"], 1);
    // Asking for level 4 gives four entries, with level n at index n-1: the 3 for level 3 is at
    // index 2, and -1 marks a level without a score.
    EXPECT_EQ(got["data"]["levels"], nlohmann::json::parse("[-1,-1,3,-1]"));
    // The download never lists more levels than the stage has.
    EXPECT_EQ(client.Get("/api/learner/score?level=99&stage=1", ann).Json()["data"]["levels"].size(), 11u);
    // Level 0 is a valid request for an empty list, while -1 is refused with 422 in the malformed
    // requests test.
    EXPECT_EQ(client.Get("/api/learner/score?level=0&stage=1", ann).Json()["data"]["levels"].size(), 0u);
    // Scores are the signed-in user's own.
    EXPECT_EQ(client.Get("/api/learner/score?level=4&stage=1", ben).Json()["data"]["levels"],
              nlohmann::json::parse("[-1,-1,-1,-1]"));

    // Ann had 3 levels of stage 1 unlocked; a score on level 3 opens level 4, on her own stage only.
    EXPECT_EQ(backend.Data().FindAccount("ann")->level, 4);
    // Ann is on stage 1. If the stage were not compared, a score on level 9 would move her level
    // past 4.
    ASSERT_EQ(set(ann, "3", "9", "4").status, 200);
    EXPECT_EQ(backend.Data().FindAccount("ann")->level, 4);
    // The new level must also reach the client, which reads it from the learner object of the
    // sign-in reply.
    auto again = client.Post("/api/learner/login", {{"username", "ann"}, {"password", "ann-pass-1"}}).Json();
    EXPECT_EQ(again["data"]["learner"]["level"], 4);
}

TEST_F(DataPaths, TheTeachersDownloadOfAStageListsEveryLevelAsked) {
    ASSERT_EQ(client.Post("/api/learner/score",
                          {{"stage", "3"}, {"stage_score", "0"}, {"level", "20"}, {"level_score", "4"}}, tess)
                  .status,
              200);
    auto got = client.Get("/api/learner/score?level=20&stage=3", tess).Json();
    // The size is asserted before index 19 is read. Level 20 is the one level scored, so index 19
    // holds 4 and index 0 the -1 of an unscored level.
    ASSERT_EQ(got["data"]["levels"].size(), 20u);
    EXPECT_EQ(got["data"]["levels"][19], 4);
    EXPECT_EQ(got["data"]["levels"][0], -1);
}

TEST_F(DataPaths, MalformedLevelScoreRequestsAre422AndStoreNothing) {
    // Each row breaks one rule: stage above 4, level below 1, level above the 11 of stage 1, score
    // above 4, trailing text after the number, a plus sign, and a missing stage_score. The text
    // cases show that a number must be digits from end to end.
    const Fields badUploads[] = {
        {{"stage", "5"}, {"stage_score", "0"}, {"level", "1"}, {"level_score", "1"}},
        {{"stage", "1"}, {"stage_score", "0"}, {"level", "0"}, {"level_score", "1"}},
        {{"stage", "1"}, {"stage_score", "0"}, {"level", "12"}, {"level_score", "1"}},
        {{"stage", "1"}, {"stage_score", "0"}, {"level", "2"}, {"level_score", "5"}},
        {{"stage", "1"}, {"stage_score", "0"}, {"level", "2"}, {"level_score", "3a"}},
        {{"stage", "1"}, {"stage_score", "0"}, {"level", "+2"}, {"level_score", "3"}},
        {{"stage", "1"}, {"level", "2"}, {"level_score", "3"}},
    };
    for (const auto& form : badUploads) {
        // The encoded form names the failing row in the test output.
        SCOPED_TRACE(Testing::FormEncode(form));
        EXPECT_EQ(client.Post("/api/learner/score", form, ann).status, 422);
    }
    // In order: no stage, a stage below 1, a negative level, and no level.
    for (const char* target : {"/api/learner/score?level=3", "/api/learner/score?level=3&stage=0",
                               "/api/learner/score?level=-1&stage=1", "/api/learner/score?stage=1"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(client.Get(target, ann).status, 422);
    }
    // Eleven values of -1 mean that no level of stage 1 has a score. A row that was stored before
    // being refused would show up here.
    EXPECT_EQ(backend.Data().LevelScores(Id("ann"), 1, 11), std::vector<int>(11, -1));
}

// Ann has uploaded no game scores here, so this pins down the empty table: the rows are all
// present and filled with six zeros, not left out.
TEST_F(DataPaths, GameScoreTablesHaveOneRowPerLevelAndOnStage2PerSound) {
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        auto table = client.Get("/api/learner/gameScore?&stage=" + std::to_string(stage), ann).Json();
        // Asserted, not expected, because a wrong row count would make the checks inside the loop
        // meaningless.
        ASSERT_EQ(table["levels"].size(), static_cast<size_t>(LevelCount(stage)));
        for (size_t i = 0; i < table["levels"].size(); ++i) {
            const auto& row = table["levels"][i];
            EXPECT_EQ(row["level"], i + 1);
            // Stage 2 rows carry a list under "sounds", each entry with its own six scores, where
            // the other stages have "scores" on the row itself. The entries must follow the order
            // of Stage2Sounds, since later tests address them by index.
            if (stage == 2) {
                const auto& sounds = Stage2Sounds(static_cast<int>(i + 1));
                ASSERT_EQ(row["sounds"].size(), sounds.size());
                for (size_t k = 0; k < sounds.size(); ++k) {
                    EXPECT_EQ(row["sounds"][k]["sound"], sounds[k]);
                    EXPECT_EQ(row["sounds"][k]["scores"], std::vector<int>(6, 0));
                }
            } else {
                EXPECT_EQ(row["scores"], std::vector<int>(6, 0));
            }
        }
    }
    EXPECT_EQ(client.Get("/api/learner/gameScore?&stage=5", ann).status, 422);
}

TEST_F(DataPaths, GameScoreUploadsFillTheirGamesSlot) {
    // Uploads are expected to succeed, and the body is printed if one does not, because the
    // server's answer tells why a record was refused.
    auto upload = [&](const std::string& who, const char* game, int score, const std::string& details) {
        auto answer = client.Post("/api/learner/gameScore",
                                  {{"game", game}, {"game_score", std::to_string(score)}, {"details", details}}, who);
        EXPECT_EQ(answer.status, 200) << answer.body;
    };
    const std::string t = "03/04/2026 09:00:00";
    // The five uploads are for level 2, so they land in the row at index 1. game_wb, game_ss and
    // game_sm fill the first three slots, and game_mm fills the fourth or fifth by its activity, 1
    // or 2. That gives [3,2,1,4,2,0], with the sixth slot untouched.
    upload(ann, "game_wb", 3, WordBuilderRecord(1, 2, "a", t, {t}));
    upload(ann, "game_ss", 2, WordBuilderRecord(1, 2, "", "03/04/2026 09:10:00", {}));
    upload(ann, "game_sm", 1, WordBuilderRecord(1, 2, "", "03/04/2026 09:20:00", {}));
    upload(ann, "game_mm", 4, MegaMatchRecord(1, 2, 1, "03/04/2026 09:30:00", {t}));
    upload(ann, "game_mm", 2, MegaMatchRecord(1, 2, 2, "03/04/2026 09:40:00", {t}));
    auto table = client.Get("/api/learner/gameScore?&stage=1", ann).Json();
    EXPECT_EQ(table["levels"][1]["scores"], nlohmann::json::parse("[3,2,1,4,2,0]"));
    EXPECT_EQ(table["levels"][0]["scores"], std::vector<int>(6, 0));

    // Stage 2 rows go by the level's sound list; "oy" is the sticker spelling of "oioy".
    upload(ben, "game_wb", 3, WordBuilderRecord(2, 4, "ay", t, {t}));
    upload(ben, "game_sm", 2, WordBuilderRecord(2, 12, "oy", t, {t}));
    upload(ben, "game_wb", 1, WordBuilderRecord(2, 12, "oioy", t, {t}));
    auto stage2 = client.Get("/api/learner/gameScore?&stage=2", ben).Json();
    // Level 4 is at index 3, and "ay" is the second sound in its list, so the 3 appears under
    // index 1 while index 0 keeps its zeros.
    EXPECT_EQ(stage2["levels"][3]["sounds"][1]["scores"], nlohmann::json::parse("[3,0,0,0,0,0]"));
    EXPECT_EQ(stage2["levels"][3]["sounds"][0]["scores"], std::vector<int>(6, 0));
    // Both spellings meet in one entry: the game_wb upload under "oioy" gives the 1 in the first
    // slot, and the game_sm upload under "oy" gives the 2 in the third.
    EXPECT_EQ(stage2["levels"][11]["sounds"][0]["scores"], nlohmann::json::parse("[1,0,2,0,0,0]"));
    // Ann's table is hers alone.
    EXPECT_EQ(client.Get("/api/learner/gameScore?&stage=2", ann).Json()["levels"][3]["sounds"][1]["scores"],
              std::vector<int>(6, 0));
}

TEST_F(DataPaths, AWholeLevelsRecordIsTakenHoweverLongItHasGrown) {
    // A record grows by a word or an answer at every upload of the attempt; a stage-1 Word
    // Builder level's last one is several times the form sizes small servers allow.
    const std::string t = "03/04/2026 09:00:00";
    // The same time is repeated 400 times simply to make the record long.
    const std::string details = WordBuilderRecord(1, 2, "", t, std::vector<std::string>(400, t));
    // Guards the test itself: if the record builder became terser, the upload might no longer be
    // large enough to prove anything. The encoded form is longer still, as quotes and braces take
    // three characters each.
    ASSERT_GT(details.size(), 16u * 1024u);
    auto answer = client.Post("/api/learner/gameScore", {{"game", "game_wb"}, {"game_score", "4"}, {"details", details}}, ann);
    EXPECT_EQ(answer.status, 200) << answer.body;
    auto uploads = backend.Data().GameUploads(Id("ann"));
    ASSERT_EQ(uploads.size(), 1u);
    // Compared as text, not as parsed JSON, so a record that was cut short or written out again in
    // another layout would fail.
    EXPECT_EQ(uploads[0].details, details);
}

TEST_F(DataPaths, UnreadableGameScoreUploadsAre422AndStoreNothing) {
    const std::string t = "03/04/2026 09:00:00";
    // The two bad details differ in kind: "{stage: 1" does not parse at all, while "[1,2]" is
    // valid JSON but not an object. Level 12 is refused because stage 1 ends at 11. An empty
    // attempt time is refused too, since uploads of one attempt are matched by that time.
    const std::pair<const char*, Fields> cases[] = {
        {"unknown game", {{"game", "game_xx"}, {"game_score", "1"}, {"details", WordBuilderRecord(1, 1, "", t, {})}}},
        {"no game", {{"game_score", "1"}, {"details", WordBuilderRecord(1, 1, "", t, {})}}},
        {"score above 4", {{"game", "game_wb"}, {"game_score", "5"}, {"details", WordBuilderRecord(1, 1, "", t, {})}}},
        {"score not a number", {{"game", "game_wb"}, {"game_score", "x"}, {"details", WordBuilderRecord(1, 1, "", t, {})}}},
        {"details not JSON", {{"game", "game_wb"}, {"game_score", "1"}, {"details", "{stage: 1"}}},
        {"details not a record", {{"game", "game_wb"}, {"game_score", "1"}, {"details", "[1,2]"}}},
        {"no details", {{"game", "game_wb"}, {"game_score", "1"}}},
        {"stage 0", {{"game", "game_wb"}, {"game_score", "1"}, {"details", WordBuilderRecord(0, 1, "", t, {})}}},
        {"level past the stage", {{"game", "game_wb"}, {"game_score", "1"}, {"details", WordBuilderRecord(1, 12, "", t, {})}}},
        {"no attempt time", {{"game", "game_wb"}, {"game_score", "1"}, {"details", WordBuilderRecord(1, 1, "", "", {})}}},
        {"Mega Match without activity", {{"game", "game_mm"}, {"game_score", "1"}, {"details", MegaMatchRecord(1, 1, 0, t, {})}}},
    };
    for (const auto& [what, form] : cases) {
        SCOPED_TRACE(what);
        auto answer = client.Post("/api/learner/gameScore", form, ann);
        EXPECT_EQ(answer.status, 422);
        // A 422 is not a download answer, but keep the hub's "Error" test away from it all the same.
        EXPECT_EQ(answer.body.find("Error"), std::string::npos);
    }
    // GameUploads keeps accepted uploads as received, so an empty list shows that checking comes
    // before even that raw copy is written.
    EXPECT_TRUE(backend.Data().GameUploads(Id("ann")).empty());
}

TEST_F(DataPaths, HandwritingUploadsAreKeptWithoutAnAttempt) {
    // The game is the literal text "null", which is accepted with empty details. Leaving the field
    // out is a different case and gets 422 in the test above.
    auto answer = client.Post("/api/learner/gameScore", {{"game", "null"}, {"game_score", "4"}, {"details", ""}}, ann);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(backend.Data().GameUploads(Id("ann")).size(), 1u);
    // Empty details hold no attempt time or level, so the upload is recorded without becoming an
    // attempt or filling a slot.
    EXPECT_TRUE(backend.Data().GameAttempts(Id("ann")).empty());
}

TEST_F(DataPaths, StickersAreListedOncePerNameWithTheirLevel) {
    // The level must be read out of the name: "stage4_level12_1" gives 12, and a stage 2 name has
    // a sound between level and number, which may contain a hyphen. The names are deliberately not
    // in sorted order, because the list is compared with them index by index further down.
    const std::pair<const char*, int> names[] = {
        {"stage1_level3_2", 3}, {"stage4_level12_1", 12}, {"stage2_level12_oy_3", 12},
        {"stage2_level13_ir_1", 13}, {"stage2_level14_allaw_2", 14}, {"stage2_level9_i-e_1", 9},
    };
    for (const auto& [name, level] : names) {
        SCOPED_TRACE(name);
        auto answer = client.Post("/api/learner/sticker", {{"sticker_name", name}}, ann);
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.Json()["data"]["level_num"], level);
    }
    // A repeated name is answered with 200, like a first upload, so a client may send it again.
    // Ben's upload of the same name counts for him and not as a repeat of ann's.
    ASSERT_EQ(client.Post("/api/learner/sticker", {{"sticker_name", "stage1_level3_2"}}, ann).status, 200);
    ASSERT_EQ(client.Post("/api/learner/sticker", {{"sticker_name", "stage1_level3_2"}}, ben).status, 200);

    auto list = client.Get("/api/learner/sticker", ann).Json()["data"]["stickers"];
    // Ann sent seven uploads but six different names, so six entries are expected. The assertion
    // also keeps names[i] within its bounds in the loop.
    ASSERT_EQ(list.size(), std::size(names));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]["name"], names[i].first);
        EXPECT_EQ(list[i]["level_num"], names[i].second);
        // The pivot ties the sticker to the learner who asked, so it must hold ann's id although
        // ben has a sticker of the same name.
        EXPECT_EQ(list[i]["pivot"]["learner_id"], Id("ann"));
        EXPECT_TRUE(list[i]["deleted_at"].is_null());
    }
    EXPECT_EQ(client.Get("/api/learner/sticker", ben).Json()["data"]["stickers"].size(), 1u);
    // An account without stickers gets an empty list, not an error.
    EXPECT_EQ(client.Get("/api/learner/sticker", tess).Json()["data"]["stickers"].size(), 0u);
}

TEST_F(DataPaths, StickerNamesOutsideTheBooksAre422) {
    // The name must match as a whole, and its parts must fit the books. Level 12 is past stage 1's
    // last level, stage 2 needs a sound that belongs to the level, and stage 1 takes none. A
    // leading zero, a trailing space or a capital S is enough for a refusal, which keeps one
    // sticker from being stored under several spellings.
    for (const char* name : {"stage5_level1_1", "stage1_level12_1", "stage1_level0_1", "stage1_level3_0",
                             "stage2_level1_1", "stage2_level1_ay_1", "stage1_level1_sh_1", "stage1_level01_1",
                             "stage1_level3_2 ", "Stage1_level3_2", "stage1_level3_2'; DROP TABLE stickers;--", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(client.Post("/api/learner/sticker", {{"sticker_name", name}}, ann).status, 422);
    }
    // A form without the field is refused just like the empty name at the end of the list above.
    EXPECT_EQ(client.Post("/api/learner/sticker", {}, ann).status, 422);
    EXPECT_TRUE(backend.Data().Stickers(Id("ann")).empty());
}

}  // namespace
}  // namespace Quendle::Backend
