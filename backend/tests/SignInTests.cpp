// Sign-in and log-out over HTTP: the learner's and the teacher's answers, refusals,
// tokens, and that secrets never reach the database file in clear.
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;

class SignIn : public ::testing::Test {
protected:
    TestBackend backend;
    BackendClient client{backend.Port()};
};

TEST_F(SignIn, AnswersCarryTheAccountAndATokenAndOnlyTeachersHaveAnEmail) {
    for (const auto& seed : TestAccounts::All) {
        SCOPED_TRACE(seed.login);
        auto answer = client.Post("/api/learner/login", {{"username", seed.login}, {"password", seed.password}});
        ASSERT_EQ(answer.status, 200);
        auto json = answer.Json();
        const auto& learner = json["data"]["learner"];
        EXPECT_EQ(learner["stage"], seed.stage);
        EXPECT_EQ(learner["level"], seed.level);
        EXPECT_EQ(learner["name"], seed.name);
        EXPECT_FALSE(learner.contains("password"));
        EXPECT_FALSE(json["data"]["token"].get<std::string>().empty());
        if (seed.teacher) {
            EXPECT_EQ(learner["email"], seed.login);
        } else {
            EXPECT_EQ(learner["username"], seed.login);
            // The hub's original role test looks for the text "email" anywhere in the answer.
            EXPECT_EQ(answer.body.find("email"), std::string::npos);
        }
        // The hub reads a refusal or a server failure from these words in any answer.
        EXPECT_EQ(answer.body.find("Invalid credentials"), std::string::npos);
        EXPECT_EQ(answer.body.find("Error"), std::string::npos);
    }
}

TEST_F(SignIn, RefusalsAre401InvalidCredentialsAndIssueNoToken) {
    struct Case {
        const char* what;
        Fields form;
    } cases[] = {
        {"wrong password", {{"username", "ann"}, {"password", "ben-pass-2"}}},
        {"unknown name", {{"username", "anna"}, {"password", "ann-pass-1"}}},
        {"name in other case", {{"username", "Ann"}, {"password", "ann-pass-1"}}},
        {"password with a trailing space", {{"username", "ann"}, {"password", "ann-pass-1 "}}},
        {"empty password", {{"username", "ann"}, {"password", ""}}},
        {"no password field", {{"username", "ann"}}},
        {"no fields", {}},
    };
    auto ann = backend.Data().FindAccount("ann")->id;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = client.Post("/api/learner/login", c.form);
        EXPECT_EQ(answer.status, 401);
        EXPECT_NE(answer.body.find("Invalid credentials"), std::string::npos);
    }
    EXPECT_EQ(backend.Data().TokenCount(ann), 0);
}

TEST_F(SignIn, LogOutRevokesOnlyItsOwnToken) {
    auto first = client.SignIn("ann", "ann-pass-1");
    auto second = client.SignIn("ann", "ann-pass-1");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);

    auto out = client.Get("/api/learner/logout", Bearer(first));
    EXPECT_EQ(out.status, 200);
    // The hub counts an answer text shorter than 11 characters as logged out.
    EXPECT_LT(out.body.size(), 11u);

    EXPECT_EQ(client.Get("/api/learner/sticker", Bearer(first)).status, 401);
    EXPECT_EQ(client.Get("/api/learner/sticker", Bearer(second)).status, 200);

    auto again = client.Get("/api/learner/logout", Bearer(first));
    EXPECT_EQ(again.status, 401);
    EXPECT_GE(again.body.size(), 11u);
    EXPECT_EQ(client.Get("/api/learner/logout").status, 401);
}

TEST_F(SignIn, TheDatabaseFileHoldsNeitherPasswordsNorTokens) {
    auto token = client.SignIn("tess@school.test", "tess-pass-3");
    ASSERT_FALSE(token.empty());
    ASSERT_EQ(client.Get("/api/learner/sticker", Bearer(token)).status, 200);

    // The database and its write-ahead log, which holds the latest commits until they are copied back.
    std::string bytes;
    for (const std::string& path : {backend.Data().Path(), backend.Data().Path() + "-wal"}) {
        std::ifstream file(path, std::ios::binary);
        bytes.append((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(bytes.find("tess@school.test"), std::string::npos);  // the file is the one in use
    for (const auto& seed : TestAccounts::All) EXPECT_EQ(bytes.find(seed.password), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
}

TEST_F(SignIn, ReceivedSignInsKeepNoPassword) {
    client.SignIn("ann", "ann-pass-1");
    auto received = backend.ReceivedOn("login");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Form("username"), "ann");
    EXPECT_EQ(received[0].Form("password"), "<redacted>");
    EXPECT_TRUE(received[0].body.empty());
    EXPECT_EQ(received[0].status, 200);
}

}  // namespace
}  // namespace Quendle::Backend
