// Form encoding, redacted descriptions and the rules every request must pass.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/Request.h"
#include "engine/net/RequestPolicy.h"

namespace Engine::Http {
namespace {

// Checks the text rules of requests with literal tables: percent and form encoding, the
// description made for logs, and the checks on URLs and headers. Nothing is sent; the tests call
// the functions directly and compare strings, or test whether the returned refusal is empty, which
// means allowed. Most tests walk a local Case array and stream the failing input into the message,
// so a new rule usually needs just a new row.
TEST(PercentEncodeTest, EncodesEveryByteButTheUnreservedOnes) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    // The text with a zero byte is built with an explicit length of 3, since a plain literal would
    // end at the zero and the byte would go untested.
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},                   // space is %20, never "+"
        {"1+1", "1%2B1"},                   // a literal "+" must survive servers that read "+" as space
        {"a&b=c", "a%26b%3Dc"},
        {"\"{}:,/?#%", "%22%7B%7D%3A%2C%2F%3F%23%25"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "caf%C3%A9%20%E2%9C%93"},  // UTF-8 bytes, upper-case hex
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(EncodeFormTest, KeepsFieldOrderAndEmptyValues) {
    EXPECT_EQ(EncodeForm({}), "");
    // The fields are deliberately not in alphabetical order, so an encoder that sorted its keys
    // would fail here.
    EXPECT_EQ(EncodeForm({{"stage", "2"}, {"stage_score", "0"}, {"level", "3"}, {"level_score", "4"}}),
              "stage=2&stage_score=0&level=3&level_score=4");
    // Names are encoded like values: "a b" turns into "a%20b" on the left of the equals sign. A
    // field with no value still keeps its name and "=".
    EXPECT_EQ(EncodeForm({{"game", "null"}, {"details", ""}, {"a b", "x+y"}}), "game=null&details=&a%20b=x%2By");
}

// The names are given in mixed case, "authorization", "Password" and "password", so the redaction
// has to ignore case and cover repeated fields, not just the first.
TEST(DescribeTest, RedactsAuthorizationAndPasswordButKeepsTheRest) {
    Request post = Request::Post("https://example.org/api/learner/login");
    post.AddHeader("authorization", "Bearer tok-123").AddHeader("X-Trace", "t1");
    post.AddField("username", "amy").AddField("Password", "s3cret pw").AddField("password", "second");
    const std::string text = Describe(post);
    EXPECT_EQ(text,
              "POST https://example.org/api/learner/login [authorization: <redacted>] [X-Trace: t1] "
              "form: username=amy&Password=<redacted>&password=<redacted>");
    // Repeats the point of the exact comparison on its own, so that a later change of the
    // description's format cannot drop the check for leaked secrets unnoticed.
    EXPECT_EQ(text.find("tok-123"), std::string::npos);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);

    EXPECT_EQ(Describe(Request::Get("https://example.org/h")), "GET https://example.org/h");
}

TEST(RequestPolicyTest, LoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback;
    };
    // IPv6 counts only in the bracketed form a URL uses, so "[::1]" passes and "::1" does not. The
    // whole of 127.x.x.x is loopback, but a name that merely starts with such text is not.
    const Case cases[] = {
        {"127.0.0.1", true},        {"127.255.3.4", true},   {"localhost", true},  {"LocalHost", true},
        {"[::1]", true},            {"[0:0:0:0:0:0:0:1]", true},
        {"128.0.0.1", false},       {"10.0.0.1", false},     {"::1", false},       {"[::2]", false},
        {"[::ffff:127.0.0.1]", false},  // v4-mapped: not one of the loopback forms we accept
        {"localhost.", false},      {"localhost.example.com", false},
        {"127.0.0.1.example.com", false},   {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

TEST(RequestPolicyTest, OnlyHttpsAnywhereAndHttpToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
        const char* reasonPart;  // a fragment of the refusal
    };
    const Case cases[] = {
        {"https://example.org/api/learner/gameScore?&stage=2", true, ""},
        {"HTTPS://Example.org/", true, ""},
        {"http://127.0.0.1:8080/api/learner/login", true, ""},
        {"http://localhost/x", true, ""},
        {"http://[::1]:9/x", true, ""},
        {"http://127.1/x", true, ""},  // libcurl reads it as 127.0.0.1, which is where it would connect
        {"http://example.org/api", false, "loopback"},
        {"http://10.0.0.5/", false, "loopback"},
        {"http://127.0.0.1:80@example.org/", false, "loopback"},  // the host is example.org
        {"http://[::ffff:127.0.0.1]:1/", false, "loopback"},
        {"ftp://example.org/file", false, "http and https"},
        {"file:///etc/passwd", false, "http and https"},
        {"example.org/no-scheme", false, "absolute URL"},
        {"", false, "absolute URL"},
        {"https://exa mple.org/", false, "absolute URL"},
    };
    for (const auto& c : cases) {
        const std::string refusal = CheckUrl(c.url);
        // The refusal is printed with the URL, so a failure shows which rule fired.
        EXPECT_EQ(refusal.empty(), c.allowed) << c.url << ": " << refusal;
        EXPECT_NE(refusal.find(c.reasonPart), std::string::npos) << c.url << ": " << refusal;
    }
}

TEST(RequestPolicyTest, HeadersCannotAddLines) {
    struct Case {
        Header header;
        bool allowed;
    };
    const Case cases[] = {
        {{"Authorization", "Bearer abc.DEF-123"}, true},
        {{"X-Empty", ""}, true},
        {{"Authorization", "Bearer abc\r\nX-Injected: 1"}, false},
        {{"Authorization", "Bearer abc\nX-Injected: 1"}, false},
        {{"X-Nul", std::string("a\0b", 3)}, false},
        {{"Bad Name", "v"}, false},
        {{"Bad:Name", "v"}, false},
        {{"", "v"}, false},
    };
    for (const auto& c : cases) {
        Request request = Request::Get("https://example.org/");
        // Appends to the list directly, so the verdict comes from CheckRequest whatever AddHeader
        // does with its input.
        request.headers.push_back(c.header);
        EXPECT_EQ(CheckRequest(request).empty(), c.allowed) << c.header.name;
    }
    // CheckRequest has to apply the URL rule too, not just look at headers.
    EXPECT_FALSE(CheckRequest(Request::Get("http://example.org/")).empty());
}

}  // namespace
}  // namespace Engine::Http
