/*
 * Checks how records bound by the JSON macros become text and come back. The fixture types supply
 * members of many kinds, and the tests write them with ToJson, read them with FromJson or
 * FromJsonOverwrite, and compare whole records so that an unexpected change in another member
 * shows too. Two outcomes are kept apart throughout: text that is not one complete JSON object
 * gives a failure value, while a wrongly typed value inside a readable object is passed over with
 * a warning. LogCapture is what tells a silent default from a warned one.
 */
#include "engine/json/Json.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace Fixture {

// A scoped enum has int beneath it, so a cast from an unnamed number such as 42 is well defined
// and can survive a round trip.
enum class Kind { Zero = 0, One = 1, Two = 2 };

struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
QUENDLE_JSON_RECORD(Vec3, x, y, z)

struct Pivot {
    int learner_id = 0;
    int id = 0;
    bool operator==(const Pivot&) const = default;
};
QUENDLE_JSON_RECORD(Pivot, learner_id, id)

struct Everything {
    // The defaults that are not zero (7, 0.5, "none", One) let a test tell a member that kept its
    // default from one that was reset to zero.
    int count = 7;
    std::int64_t big = 0;
    float ratio = 0.5f;
    double precise = 0;
    bool flag = false;
    std::string name = "none";
    Kind kind = Kind::One;
    Pivot pivot;
    std::vector<Pivot> pivots;
    std::vector<std::string> words;
    std::vector<int> scores;
    std::vector<float> reals;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
    // exercises a different path from the other lists.
    std::vector<bool> rewards;
    // Has three states to tell apart: none (written as null), an empty list, and a filled one.
    std::optional<std::vector<std::string>> questions;
    std::map<std::string, int> counts;
    Engine::Json::Raw deleted_at;
    Vec3 position;
    bool operator==(const Everything&) const = default;
};
// A new member must be added to this list as well as to the struct. Left out, it would still count
// in operator==, so a round trip of a non-default value would fail.
QUENDLE_JSON_RECORD(Everything, count, big, ratio, precise, flag, name, kind, pivot, pivots, words, scores, reals,
                    rewards, questions, counts, deleted_at, position)

struct Reals {
    // Has no operator== because the tests compare bit patterns: == would treat -0.0 and 0.0 as
    // equal.
    float f = 0;
    double d = 0;
};
QUENDLE_JSON_RECORD(Reals, f, d)

// Fields kept private, bound from inside the class.
class Login {
public:
    Login() = default;
    Login(std::string user) : username_(std::move(user)) {}
    const std::string& Username() const { return username_; }

private:
    std::string username_;
    // Placed inside the class so that the binding can reach the private member. The key is the
    // member's exact name, trailing underscore included.
    QUENDLE_JSON_FRIEND_RECORD(Login, username_)
};

struct Empty {};
QUENDLE_JSON_RECORD(Empty)

// Exactly one of two nested records set, the other none.
struct Tables {
    std::optional<Pivot> first;
    std::optional<Pivot> second;
    bool operator==(const Tables&) const = default;
};
QUENDLE_JSON_RECORD(Tables, first, second)

}  // namespace Fixture

namespace {

using namespace Fixture;
using Engine::Json::FromJson;
using Engine::Json::ToJson;

// Each member differs from its default in Everything, so one that is lost in writing or reading
// shows up in a comparison. The values are picked to strain number precision, escaping and
// ordering.
Everything Populated() {
    Everything e;
    e.count = -12;
    // Passing through a double would turn this into 9007199254740992, so a match proves the
    // integer path stays integral.
    e.big = 9007199254740993LL;  // not representable as a double
    e.ratio = 0.85f;
    e.precise = 0.1;
    e.flag = true;
    // The control character stands last because a hex escape swallows any hex digits that follow
    // it.
    e.name = "Zoë \"quoted\" \\ back\nline\t\x01";
    e.kind = static_cast<Kind>(42);  // no named value: kept as its number
    e.pivot = {3, 4};
    e.pivots = {{1, 2}, {5, 6}};
    e.words = {"a", "", "sh"};
    e.scores = {-1, 0, 4};
    // The last value is the largest finite float; text rounded up even slightly too far would
    // overflow when read.
    e.reals = {1.0f, 1e-7f, 3.4028235e38f};
    e.rewards = {true, false, true};
    e.questions = std::vector<std::string>{"q1"};
    e.counts = {{"b", 2}, {"a", 1}};
    e.deleted_at.value = Engine::Json::Value::parse(R"({"z":1,"a":[null,"x"]})");
    e.position = {1.5f, -2.25f, 0};
    return e;
}

TEST(JsonRecord, RoundTripKeepsEveryFieldKind) {
    // Set up before the first write, so that warnings from writing and from reading both count
    // against the final check.
    Engine::LogCapture log;
    Everything original = Populated();
    for (bool pretty : {false, true}) {
        auto back = FromJson<Everything>(ToJson(original, pretty));
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(*back, original);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST(JsonRecord, KeysAreWrittenInDeclaredOrder) {
    EXPECT_EQ(ToJson(Pivot{3, 4}), R"({"learner_id":3,"id":4})");
    Everything e;
    e.pivots = {{1, 2}};
    e.rewards = {true};
    // Whole reals keep a ".0", the enum is written as its number, and an unset optional or raw
    // member appears as null instead of being left out.
    EXPECT_EQ(ToJson(e),
              R"({"count":7,"big":0,"ratio":0.5,"precise":0.0,"flag":false,"name":"none","kind":1,)"
              R"("pivot":{"learner_id":0,"id":0},"pivots":[{"learner_id":1,"id":2}],"words":[],"scores":[],)"
              R"("reals":[],"rewards":[true],"questions":null,"counts":{},"deleted_at":null,)"
              R"("position":{"x":0.0,"y":0.0,"z":0.0}})");
    // A raw member keeps the order it was read in.
    auto raw = FromJson<Everything>(R"({"deleted_at":{"z":1,"a":2}})");
    ASSERT_TRUE(raw);
    EXPECT_EQ(Engine::Json::Dump(raw->deleted_at.value), R"({"z":1,"a":2})");
}

TEST(JsonRecord, PrettyFormUsesFourSpaceIndents) {
    Everything e;
    e.scores = {1, 2};
    std::string text = ToJson(e, true);
    // Searches for fragments because only the layout matters here. The leading brace in this one
    // also pins count as the first key.
    EXPECT_NE(text.find("{\n    \"count\": 7,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"scores\": [\n        1,\n        2\n    ],"), std::string::npos) << text;
    // An empty list stays on one line even in the pretty form.
    EXPECT_NE(text.find("\"words\": [],"), std::string::npos) << text;
    EXPECT_EQ(ToJson(Empty{}, true), "{}");
}

TEST(JsonRecord, RealsUseTheShortestTextThatReadsBack) {
    struct Case {
        float f;
        double d;
        const char* text;
    };
    // Floats need their own shortest form: 0.85f widened to double would print as
    // 0.8500000238418579. The literals 16777217.0f and 9007199254740993.0 are already rounded by
    // the language to the even neighbour, which is why the text ends in 6 and 2.
    const Case cases[] = {
        {0.85f, 0.85, R"({"f":0.85,"d":0.85})"},
        {1.0f, 2.0, R"({"f":1.0,"d":2.0})"},
        {1e-7f, 1e-7, R"({"f":1e-07,"d":1e-07})"},
        {-0.1f, 0.1, R"({"f":-0.1,"d":0.1})"},
        {1e8f, 123456789.0, R"({"f":100000000.0,"d":123456789.0})"},
        {3.4028235e38f, 1e300, R"({"f":3.4028235e+38,"d":1e+300})"},
        {16777217.0f, 9007199254740993.0, R"({"f":16777216.0,"d":9007199254740992.0})"},
        {std::numeric_limits<float>::denorm_min(), 5e-324, R"({"f":1e-45,"d":5e-324})"},
        {0.0f, -0.0, R"({"f":0.0,"d":-0.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reals r{c.f, c.d};
        EXPECT_EQ(ToJson(r), c.text);
        // Reads the expected text, not the text just written, so that reading is checked on its
        // own even if writing goes wrong.
        auto back = FromJson<Reals>(c.text);
        ASSERT_TRUE(back);
        // Comparing bits catches a lost sign on -0.0, which == would miss.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->f), std::bit_cast<std::uint32_t>(c.f));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(back->d), std::bit_cast<std::uint64_t>(c.d));
    }
}

TEST(JsonRecord, EveryFloatReadsBackBitForBitAndNeverLonger) {
    // A fixed seed gives the same sequence on every run, so a failing value can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, unlike random values, spread over all exponents and reach
        // subnormals. Those that form an infinity or NaN are skipped, as they have no JSON number.
        float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        Reals r{f, 0};
        std::string text = ToJson(r);
        auto back = FromJson<Reals>(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back->f), std::bit_cast<std::uint32_t>(f)) << text;
        // No digits beyond what the float needs.
        char buf[64];
        // Without a precision argument, to_chars gives the shortest digits that read back to the
        // same float, which serves as the yardstick.
        auto end = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific).ptr;
        std::string shortest(buf, end);
        std::string written = Engine::Json::Dump(Engine::Json::ToJsonValue(f));
        // Counts significant digits only, since the two texts may use different notations.
        // "100000000.0" and "1e+08" both count 1: the exponent is cut off, then leading and
        // trailing zeros are dropped.
        auto digits = [](const std::string& s) {
            std::string mantissa = s.substr(0, s.find('e'));
            std::string d;
            for (char c : mantissa)
                if (c >= '0' && c <= '9') d += c;
            // For a zero there is no other digit and the search gives npos; min turns that into
            // the length, leaving an empty string and a count of 0.
            d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
            while (!d.empty() && d.back() == '0') d.pop_back();
            return d.size();
        };
        ASSERT_LE(digits(written), digits(shortest)) << written << " vs " << shortest;
    }
}

TEST(JsonRecord, NonFiniteRealsAreWrittenAsZeroWithAWarning) {
    Engine::LogCapture log;
    Everything e;
    e.ratio = std::numeric_limits<float>::quiet_NaN();
    e.reals = {1.0f, std::numeric_limits<float>::infinity()};
    e.position.z = -std::numeric_limits<float>::infinity();
    std::string text = ToJson(e);
    EXPECT_NE(text.find(R"("ratio":0.0)"), std::string::npos);
    EXPECT_NE(text.find(R"("reals":[1.0,0.0])"), std::string::npos);
    // JSON has no spelling for NaN or infinity, so the zeros are what keep the text readable.
    EXPECT_TRUE(Engine::Json::Parse(text)) << text;
    EXPECT_TRUE(log.ContainsSubstring("\"ratio\"")) << log.Dump();
    // Warnings name the full path: list positions count from zero in brackets, and nested members
    // follow a dot.
    EXPECT_TRUE(log.ContainsSubstring("\"reals[1]\"")) << log.Dump();
    EXPECT_TRUE(log.ContainsSubstring("\"position.z\"")) << log.Dump();
}

TEST(JsonRecord, MissingAndNullKeysKeepDefaults) {
    Engine::LogCapture log;
    for (const char* text : {"{}",
                             R"({"count":null,"name":null,"pivot":null,"pivots":null,"questions":null,)"
                             R"("deleted_at":null,"position":null,"kind":null})"}) {
        SCOPED_TRACE(text);
        auto e = FromJson<Everything>(text);
        ASSERT_TRUE(e);
        // The two texts must give the same record: a null is treated just like an absent key.
        EXPECT_EQ(*e, Everything{});
        EXPECT_FALSE(e->questions.has_value());
    }
    // A present optional list reads as a list, even an empty one.
    auto e = FromJson<Everything>(R"({"questions":[]})");
    ASSERT_TRUE(e && e->questions);
    EXPECT_TRUE(e->questions->empty());
    // Null positions keep their place as defaults.
    auto rows = FromJson<Everything>(R"({"pivots":[{"id":1},null,{"id":3}],"scores":[1,null,3]})");
    ASSERT_TRUE(rows);
    // The members are learner_id, then id, so {0, 1} is a row whose learner_id was absent. The
    // null in the middle becomes a default row instead of shifting the third one up.
    EXPECT_EQ(rows->pivots, (std::vector<Pivot>{{0, 1}, {0, 0}, {0, 3}}));
    EXPECT_EQ(rows->scores, (std::vector<int>{1, 0, 3}));
    // The capture covers the whole test: missing keys and nulls are ordinary input and must stay
    // silent, unlike wrong types.
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST(JsonRecord, OptionalRecordsAreNoneWhenAbsentOrNull) {
    Tables t;
    t.second = Pivot{1, 2};
    EXPECT_EQ(ToJson(t), R"({"first":null,"second":{"learner_id":1,"id":2}})");
    auto back = FromJson<Tables>(ToJson(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, t);
    // An absent learner_id falls back to the Pivot default of 0, since there is no earlier record
    // to keep it from.
    EXPECT_EQ(*FromJson<Tables>(R"({"second":{"id":2}})"), (Tables{std::nullopt, Pivot{0, 2}}));

    // Overwriting a set record changes only its keys present; a wrong type keeps it.
    Engine::LogCapture log;
    ASSERT_TRUE(Engine::Json::FromJsonOverwrite(R"({"second":{"id":9},"first":5})", t));
    // second was {1, 2}, so only its id moves to 9. first was none before, and the refused 5 does
    // not create a record there.
    EXPECT_EQ(t, (Tables{std::nullopt, Pivot{1, 9}}));
    EXPECT_TRUE(log.ContainsSubstring("\"first\""));
}

TEST(JsonRecord, ExtraKeysAreIgnored) {
    Engine::LogCapture log;
    // The keys also come in the opposite order to the declaration, which shows that members are
    // matched by name, not by position.
    auto e = FromJson<Pivot>(R"({"password":"x","id":5,"nested":{"a":[1]},"learner_id":2})");
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, (Pivot{2, 5}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(JsonRecord, WrongTypedValuesCountAsMissingWithAWarningNamingTheKey) {
    struct Case {
        const char* text;
        // The quotation marks are part of the search, so a warning about "pivot.id" cannot pass
        // for one about "pivot".
        const char* key;  // as the warning names it
    };
    // Some of these are numbers that do not fit: 30000000000 exceeds a 32-bit int,
    // 18446744073709551615 exceeds int64, 1e39 exceeds a float, and 1.5 has a fraction. They must
    // be refused, not truncated or wrapped.
    const Case cases[] = {
        {R"({"count":"7"})", "\"count\""},
        {R"({"count":1.5})", "\"count\""},
        {R"({"count":30000000000})", "\"count\""},
        {R"({"count":true})", "\"count\""},
        {R"({"big":18446744073709551615})", "\"big\""},
        {R"({"flag":1})", "\"flag\""},
        {R"({"name":5})", "\"name\""},
        {R"({"ratio":"0.5"})", "\"ratio\""},
        {R"({"ratio":1e39})", "\"ratio\""},
        {R"({"kind":"One"})", "\"kind\""},
        {R"({"pivot":[]})", "\"pivot\""},
        {R"({"pivot":{"id":"x"}})", "\"pivot.id\""},
        {R"({"pivots":{}})", "\"pivots\""},
        {R"({"questions":"q"})", "\"questions\""},
        {R"({"counts":[]})", "\"counts\""},
        {R"({"position":{"x":"1"}})", "\"position.x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case, so that the count of one below belongs to this text
        // alone.
        Engine::LogCapture log;
        // The other keys of the document are still read.
        std::string text = std::string(c.text).insert(1, R"("precise":2.5,)");
        // The insertion at index 1 lands just after the opening brace, giving for instance
        // {"precise":2.5,"count":"7"}.
        auto e = FromJson<Everything>(text);
        ASSERT_TRUE(e) << e.Error();
        EXPECT_EQ(e->precise, 2.5);
        Everything expected;
        expected.precise = 2.5;
        EXPECT_EQ(*e, expected);
        // Exactly one: a bad value in a nested record is reported at its own path, not again for
        // the record around it.
        ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
        EXPECT_NE(log.Entries()[0].text.find(c.key), std::string::npos) << log.Dump();
    }
}

TEST(JsonRecord, ElementsOfTheWrongTypeKeepTheirPositionAsDefaults) {
    Engine::LogCapture log;
    auto e = FromJson<Everything>(
        R"({"scores":[1,"a",3],"rewards":[true,0],"counts":{"a":1,"b":"x"},"pivots":[{"id":1},{"id":"x","learner_id":2}]})");
    ASSERT_TRUE(e);
    // Only the bad id of the second row falls back to 0; its learner_id of 2 is still read.
    EXPECT_EQ(e->pivots, (std::vector<Pivot>{{0, 1}, {2, 0}}));
    EXPECT_TRUE(log.ContainsSubstring("\"pivots[1].id\""));
    EXPECT_EQ(e->scores, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(e->rewards, (std::vector<bool>{true, false}));
    // A map has no positions to hold, so the bad entry "b" is dropped instead of being stored as
    // 0.
    EXPECT_EQ(e->counts, (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(log.ContainsSubstring("\"scores[1]\""));
    EXPECT_TRUE(log.ContainsSubstring("\"rewards[1]\""));
    EXPECT_TRUE(log.ContainsSubstring("\"counts.b\""));
}

TEST(JsonRecord, NumbersAcceptedAcrossForms) {
    // Whole reals read as whole numbers; whole numbers read as reals; unknown enum numbers stay.
    auto e = FromJson<Everything>(R"({"count":3.0,"big":-9223372036854775808,"ratio":2,"kind":42,"precise":1e2})");
    ASSERT_TRUE(e);
    // 3.0 is accepted because nothing is lost, whereas a count of 1.5 is refused.
    EXPECT_EQ(e->count, 3);
    // The lowest int64 has no positive counterpart, so a reader that parsed the digits first and
    // negated afterwards would overflow.
    EXPECT_EQ(e->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(e->ratio, 2.0f);
    EXPECT_EQ(static_cast<int>(e->kind), 42);
    EXPECT_EQ(e->precise, 100.0);
    EXPECT_NE(ToJson(*e).find(R"("kind":42)"), std::string::npos);
}

TEST(JsonRecord, OverwriteChangesOnlyTheKeysPresent) {
    Everything e = Populated();
    Everything before = e;
    ASSERT_TRUE(Engine::Json::FromJsonOverwrite(R"({"count":9,"pivot":{"id":50},"words":["w"],"name":null})", e));
    EXPECT_EQ(e.count, 9);
    // A nested record is merged: learner_id stays 3 while id becomes 50.
    EXPECT_EQ(e.pivot, (Pivot{before.pivot.learner_id, 50}));
    // A list is replaced as a whole, not merged by position, so the three earlier words are gone.
    EXPECT_EQ(e.words, std::vector<std::string>{"w"});
    EXPECT_EQ(e.name, before.name);
    before.count = 9;
    before.pivot.id = 50;
    before.words = {"w"};
    // before now carries just the three expected edits, so this comparison proves that all other
    // members stayed put.
    EXPECT_EQ(e, before);

    // Unreadable text changes nothing.
    Everything kept = e;
    // The broken text holds a readable count of 1 before the point where it stops. e must still
    // hold 9, so nothing may be stored until the whole text has parsed.
    EXPECT_FALSE(Engine::Json::FromJsonOverwrite(R"({"count":1,)", e));
    EXPECT_EQ(e, kept);
}

TEST(JsonRecord, UnreadableTextIsAFailureValue) {
    // Mixes malformed text with valid JSON that is not an object, such as [1,2], 5 and null; a
    // record needs an object at the top.
    const char* cases[] = {"",       "   \n",   "{",          R"({"count":)", "garbage", "[1,2]",
                           "5",      "null",    "\"text\"",   R"({"a":1}x)",   "{'a':1}", "\xff\xfe{}",
                           "{}{}",   "{\"a\":}"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        auto e = FromJson<Everything>(text);
        EXPECT_FALSE(e);
        EXPECT_FALSE(e.Error().empty());
    }
    // Every strict prefix of a document is a failure, never a partial record.
    std::string full = ToJson(Populated());
    // Stops one byte short of the full text. The closing brace is the last byte, so none of these
    // prefixes is complete.
    for (std::size_t n = 0; n < full.size(); ++n) {
        auto e = FromJson<Everything>(std::string_view(full).substr(0, n));
        ASSERT_FALSE(e) << "prefix of " << n << " bytes";
    }
    // Nesting far deeper than any record is refused rather than walked.
    std::string deep = R"({"deleted_at":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The brackets balance, so depth alone is the reason to refuse. Recursing through 100000
    // levels could exhaust the stack.
    EXPECT_FALSE(FromJson<Everything>(deep));
}

TEST(JsonRecord, FailureTextNeverQuotesTheDocument) {
    // The string is never closed, so parsing fails while reading the value itself, where an error
    // message would be most likely to quote it.
    auto e = FromJson<Everything>(R"({"token":"s3cr3t-t0ken)");
    ASSERT_FALSE(e);
    EXPECT_EQ(e.Error().find("s3cr3t"), std::string::npos) << e.Error();
}

TEST(JsonRecord, InvalidUtf8IsReplacedWhenWritten) {
    Everything e;
    e.name = "ab\xff\xfe";
    std::string text = ToJson(e);
    auto back = FromJson<Everything>(text);
    ASSERT_TRUE(back) << text;
    // Each of the two invalid bytes becomes its own U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ(back->name, "ab\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JsonRecord, PrivateFieldsBoundFromInsideTheClass) {
    auto back = FromJson<Login>(ToJson(Login("ann")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Username(), "ann");
    EXPECT_EQ(ToJson(Login("ann")), R"({"username_":"ann"})");
}

TEST(JsonRecord, RecordsEmbedAsValuesUnderACallersTag) {
    // A payload whose record type is named by a tag beside it.
    Engine::Json::Value envelope = Engine::Json::Value::object();
    envelope["type"] = 7;
    // ToJsonValue gives a value tree instead of text, so the record nests as an object and not as
    // an escaped string.
    envelope["requestData"] = Engine::Json::ToJsonValue(Pivot{1, 2});
    std::string text = Engine::Json::Dump(envelope);
    EXPECT_EQ(text, R"({"type":7,"requestData":{"learner_id":1,"id":2}})");

    auto parsed = Engine::Json::Parse(text);
    ASSERT_TRUE(parsed);
    ASSERT_EQ((*parsed)["type"], 7);
    // The tag is checked first because the payload does not say which record type it holds; the
    // caller has to choose it.
    auto payload = Engine::Json::FromJsonValue<Pivot>((*parsed)["requestData"]);
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, (Pivot{1, 2}));
    // The tag holds 7, which is not an object, so the result is a failure and not a default Pivot.
    EXPECT_FALSE(Engine::Json::FromJsonValue<Pivot>((*parsed)["type"]));
}

}  // namespace
