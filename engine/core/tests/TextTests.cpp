/*
 * Pins the exact text the engine produces and accepts: composite formatting, culture-free number
 * parsing, and the default forms of dates and durations. The last test checks that a stopwatch
 * follows whichever clock is installed, using a virtual one moved by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Text.h"

using namespace Engine;

// Inserted text is not scanned again, so "a {b} c" keeps its braces, and an index with no argument
// stays as written. The double nearest 1.005 lies just below it, hence "1.00"; 2.25 is an exact
// tie and goes to the even digit, "2.2". A minus sign does not count towards the zero-padded
// width.
TEST(Text, CompositeFormatting) {
    struct Case {
        std::string got, expected;
    } cases[] = {
        {Format("[{0}] {1}", "PoolManager", "a {b} c"), "[PoolManager] a {b} c"},
        {Format("{0:00}:{1:00}:{2:00}.{3:00}", 0, 1, 5, 7), "00:01:05.07"},
        {Format("{1}{0}", 1, 2), "21"},
        {Format("{{literal}} {0}", 3), "{literal} 3"},
        {Format("{0} {5}", 1), "1 {5}"},
        {Format("{0}", 0.85f), "0.85"},
        {Format("{0}", 1.0f), "1"},
        {Format("{0}", true), "True"},
        {Format("{0:0.00}", 1.005), "1.00"},
        {Format("{0:F1}", 2.25), "2.2"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0:00}", -5), "-05"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Text, InvariantParsing) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    } ints[] = {{"42", 42},        {"  -7 ", -7},       {"+3", 3},        {"", std::nullopt},
                {"12a", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483648", -2147483648LL}, {"1.5", std::nullopt}};
    // The range is inclusive: -2147483648 is accepted, while 2147483648, one above the maximum,
    // gives no value.
    for (auto& c : ints) EXPECT_EQ(ParseInteger(c.text, INT32_MIN, INT32_MAX), c.expected) << c.text;

    struct RealCase {
        const char* text;
        std::optional<double> expected;
    } reals[] = {{"1.5", 1.5}, {"1,000.25", 1000.25}, {"-2e3", -2000}, {"1.2.3", std::nullopt}, {"abc", std::nullopt}, {" 3 ", 3}};
    for (auto& c : reals) EXPECT_EQ(ParseReal(c.text), c.expected) << c.text;
}

TEST(Text, DefaultTextFormsOfTimes) {
    EXPECT_EQ(DateTime::FromUtc(2026, 12, 26, 9, 5, 0).ToString(), "12/26/2026 09:05:00");
    EXPECT_EQ(DateTime::FromUtc(2026, 1, 2, 3, 4, 5).ToFileNameText(), "01-02-2026_03-04-05");
    EXPECT_EQ(TimeSpan::FromSeconds(4.25).ToString(), "00:00:04.2500000");
    // 90061 is 86400 + 3600 + 60 + 1, so a day count and a dot come before the hours. A fraction
    // is written with seven digits, and left out when it is zero.
    EXPECT_EQ(TimeSpan::FromSeconds(90061).ToString(), "1.01:01:01");
    EXPECT_EQ(TimeSpan::FromSeconds(3).ToString(), "00:00:03");
}

TEST(Text, StopwatchReadsTheInjectedClockOnly) {
    auto clock = std::make_shared<VirtualClock>();
    Clock::SetCurrent(clock);
    Stopwatch s;
    s.Start();
    clock->AdvanceSeconds(1.5);
    s.Stop();
    clock->AdvanceSeconds(10);
    s.Start();
    clock->AdvanceSeconds(0.25);
    // 1500 ms and 250 ms add up across the two starts; the 10 s that passed while stopped do not
    // count.
    EXPECT_EQ(s.Elapsed().TotalMilliseconds(), 1750);
    s.Restart();
    EXPECT_EQ(s.Elapsed().Ticks(), 0);
    // The current clock is shared state, so later tests would otherwise keep the virtual one.
    // EXPECT failures do not leave the test early, so this line still runs.
    Clock::ResetToReal();
}
