// A back-end that goes down and comes back: nothing answers while it is stopped, and it
// serves the same accounts, tokens and scores when it starts again or is reopened.
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;

// Level 2 with score 4, so a table of three levels has to read -1, 4, -1.
const Fields LevelUpload{{"stage", "1"}, {"stage_score", "2"}, {"level", "2"}, {"level_score", "4"}};

TEST(Restart, AStoppedBackEndRefusesConnectionsAndComesBackOnItsPortWithItsData) {
    TestBackend backend;
    BackendClient client{backend.Port()};
    auto token = Bearer(client.SignIn("ann", "ann-pass-1"));
    ASSERT_EQ(client.Post("/api/learner/score", LevelUpload, token).status, 200);
    // Scripted before the stop and not used until after the restart, which is how the test sees
    // that it survived.
    backend.ScriptFault(Fault::Code("sticker", 500, 1));
    // Kept for comparison: the client was built with this port and could not reach a back-end that
    // came back on another one.
    int port = backend.Port();

    backend.Stop();
    EXPECT_FALSE(backend.IsRunning());
    // The client reports -1 when no HTTP answer arrives at all, which sets a refused connection
    // apart from any error status.
    EXPECT_EQ(client.Get("/api/learner/healthcheck").status, -1);
    EXPECT_EQ(client.Post("/api/learner/score", LevelUpload, token).status, -1);

    backend.Start();
    EXPECT_EQ(backend.Port(), port);
    EXPECT_EQ(client.Get("/api/learner/healthcheck").status, 200);
    auto levels = client.Get("/api/learner/score?level=3&stage=1", token).Json()["data"]["levels"];
    EXPECT_EQ(levels, nlohmann::json::parse("[-1,4,-1]"));
    // Scripted faults and the received requests outlive the restart.
    EXPECT_EQ(client.Get("/api/learner/sticker", token).status, 500);
    // The first upload and the GET after the restart make two. The upload sent while stopped never
    // arrived and isn't counted.
    EXPECT_EQ(backend.ReceivedOn("score").size(), 2u);
}

TEST(Restart, AReopenedDatabaseServesEverythingStoredBefore) {
    auto pattern = (std::filesystem::temp_directory_path() / "quendle-backend-test-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    std::filesystem::path folder(pattern);
    auto path = (folder / "kept.sqlite").string();
    // The token and id live outside the blocks because they carry over from the first back-end to
    // the second.
    std::string token;
    std::int64_t annId = 0;
    {
        // The block ends the first back-end before the second one opens the same file.
        TestBackend first(path);
        BackendClient client{first.Port()};
        token = Bearer(client.SignIn("ben", "ben-pass-2"));
        annId = first.Data().FindAccount("ann")->id;
        ASSERT_EQ(client.Post("/api/learner/sticker", {{"sticker_name", "stage2_level4_ay_1"}}, token).status, 200);
        ASSERT_EQ(client.Post("/api/learner/gameScore",
                              {{"game", "game_ss"}, {"game_score", "2"},
                               {"details", Testing::WordBuilderRecord(2, 4, "ay", "01/01/2026 09:00:00", {})}},
                              token)
                      .status,
                  200);
    }
    {
        TestBackend second(path);
        BackendClient client{second.Port()};
        // Opening the file seeds the test accounts again, so an unchanged id shows that the
        // existing row was kept.
        EXPECT_EQ(second.Data().FindAccount("ann")->id, annId);  // seeding added no second Ann
        auto stickers = client.Get("/api/learner/sticker", token);
        ASSERT_EQ(stickers.status, 200);  // the token of the first run is still good
        EXPECT_EQ(stickers.Json()["data"]["stickers"][0]["name"], "stage2_level4_ay_1");
        auto table = client.Get("/api/learner/gameScore?&stage=2", token).Json();
        // Index 3 is level 4, the level of the uploaded record. The inner indexes pick its sound
        // ay and the column of game_ss, where the uploaded score of 2 has to appear.
        EXPECT_EQ(table["levels"][3]["sounds"][1]["scores"][1], 2);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quendle::Backend
