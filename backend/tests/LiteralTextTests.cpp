// Text from requests reaches the database only as bound values: SQL metacharacters,
// form escapes and odd bytes come back exactly as they were sent.
#include "backend/Store.h"
#include "backend/TestBackend.h"
#include "backend/tests/BackendClient.h"
#include "backend/tests/Records.h"

#include <gtest/gtest.h>

namespace Quendle::Backend {
namespace {

using Testing::Bearer;
using Testing::BackendClient;

// Each text would break a different shortcut: quotes that end an SQL string, statements and
// comments that follow one, the wildcards of LIKE and GLOB, the separators and escapes of form
// encoding, and characters of more than one byte.
const char* const Awkward[] = {
    "o'brien",
    "x\"; DROP TABLE users; --",
    "robert'); DELETE FROM tokens; --",
    "' OR '1'='1",
    "%_*?[]\\",
    "a+b c&d=e%25",
    "名前 with ünïcode",
    "semi;colon -- comment /* block */",
};

class LiteralText : public ::testing::Test {
protected:
    TestBackend backend;
    BackendClient client{backend.Port()};
};

TEST_F(LiteralText, AwkwardNamesAndPasswordsSignInExactly) {
    // All accounts are added before the first sign-in, so a name that matched too widely could
    // find the wrong one. Each password is the name plus 'pw, which puts a quote into it as well.
    for (const char* text : Awkward) {
        NewAccount account;
        account.login = text;
        account.password = std::string(text) + "'pw";
        backend.Data().AddAccount(account);
    }
    for (const char* text : Awkward) {
        SCOPED_TRACE(text);
        auto answer = client.Post("/api/learner/login", {{"username", text}, {"password", std::string(text) + "'pw"}});
        ASSERT_EQ(answer.status, 200);
        EXPECT_EQ(answer.Json()["data"]["learner"]["username"], text);
        // A name or password that looks like SQL matches nothing else.
        EXPECT_EQ(client.Post("/api/learner/login", {{"username", text}, {"password", "' OR '1'='1"}}).status, 401);
    }
    // Pasted into a query, the first name would comment out the password check and the second
    // would match every row. As bound values they are merely unknown names.
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "ann' --"}, {"password", "x"}}).status, 401);
    EXPECT_EQ(client.Post("/api/learner/login", {{"username", "' OR 1=1 --"}, {"password", "' OR 1=1 --"}}).status, 401);
    // Every table is still there and whole.
    EXPECT_FALSE(client.SignIn("ann", "ann-pass-1").empty());
    // Only the sign-in just above may have issued a token to ann.
    EXPECT_EQ(backend.Data().TokenCount(backend.Data().FindAccount("ann")->id), 1);
}

TEST_F(LiteralText, AwkwardRecordTextsAreStoredAsSent) {
    auto token = Bearer(client.SignIn("ann", "ann-pass-1"));
    auto id = backend.Data().FindAccount("ann")->id;
    for (const char* text : Awkward) {
        SCOPED_TRACE(text);
        // The text goes in twice, as the sound and as the tail of the attempt time, so both stored
        // columns are tested and each attempt can be told from the others.
        auto details = Testing::WordBuilderRecord(1, 1, text, std::string("07/08/2026 10:00:00") + text, {});
        auto answer = client.Post("/api/learner/gameScore",
                                  {{"game", "game_wb"}, {"game_score", "1"}, {"details", details}}, token);
        ASSERT_EQ(answer.status, 200) << answer.body;
        auto uploads = backend.Data().GameUploads(id);
        ASSERT_FALSE(uploads.empty());
        // The whole record is compared as text, so even a change of key order or escaping would
        // show.
        EXPECT_EQ(uploads.back().details, details);
    }
    auto attempts = backend.Data().GameAttempts(id);
    ASSERT_EQ(attempts.size(), std::size(Awkward));
    for (const char* text : Awkward) {
        // Attempts are found by their values, so the order in which the store returns them doesn't
        // matter.
        auto found = std::find_if(attempts.begin(), attempts.end(), [&](const GameAttempt& a) {
            return a.sound == text && a.attemptDatetime == std::string("07/08/2026 10:00:00") + text;
        });
        EXPECT_NE(found, attempts.end()) << text;
    }
    // Every upload scored 1 for the same stage, level and game, and the table still shows 1, not
    // the sum.
    EXPECT_EQ(client.Get("/api/learner/gameScore?&stage=1", token).Json()["levels"][0]["scores"][0], 1);
}

}  // namespace
}  // namespace Quendle::Backend
