/*
 * Turns tick counts into calendar dates and text, and supplies the time that stopwatches and time
 * stamps read. One shared pointer holds the current clock, and replacing it redirects every later
 * reading. Date conversion goes through a day count relative to 1970, with floor division so that
 * earlier dates work too. Stopwatches add up nanoseconds from the current clock and convert to
 * ticks only when asked.
 */
#include "Clock.h"

#include <chrono>
#include <cstdio>

namespace Engine {

namespace {
// Built on first use, so code running during static initialisation also finds a clock.
std::shared_ptr<Clock>& CurrentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian), and back.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Month lengths from March on follow the 153-days-per-five-months pattern. For 1 January the
    // month index is 10, giving (1530 + 2) / 5 = 306 days since 1 March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the length of 400 years in days, and 719468 moves day 0 to 1970-01-01: that date
    // gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. The last term matters only on the
    // final day of the 400 years, where the result would otherwise be 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int>(yoe) + static_cast<int>(era) * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}
}  // namespace

std::string TimeSpan::ToString() const {
    std::int64_t t = ticks_;
    std::string sign;
    // Splitting the magnitude keeps every field non-negative, so the sign appears once in front.
    if (t < 0) {
        sign = "-";
        t = -t;
    }
    std::int64_t days = t / (TicksPerSecond * 86400);
    int h = static_cast<int>(t / (TicksPerSecond * 3600) % 24);
    int m = static_cast<int>(t / (TicksPerSecond * 60) % 60);
    int s = static_cast<int>(t / TicksPerSecond % 60);
    std::int64_t frac = t % TicksPerSecond;
    char buf[64];
    std::string out = sign;
    // Days and fraction appear only when non-zero: 90061.5 seconds gives "1.01:01:01.5000000".
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    out += buf;
    if (frac != 0) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
        out += buf;
    }
    return out;
}

// The time fields are simply added up without a range check, so hour 24 means midnight of the next
// day.
DateTime DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return FromUnixTicks(secs * TimeSpan::TicksPerSecond);
}

std::string DateTime::ToString() const {
    std::int64_t secs = ticks_ / TimeSpan::TicksPerSecond;
    // Division truncates towards zero, so times before 1970 are moved down to the whole second
    // below. One tick before the epoch prints as 12/31/1969 23:59:59.
    if (ticks_ < 0 && ticks_ % TimeSpan::TicksPerSecond != 0) --secs;
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    int y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", m, d, y, static_cast<int>(rem / 3600),
                  static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

std::string DateTime::ToFileNameText() const {
    std::string s = ToString();
    for (char& c : s) {
        if (c == '/' || c == ':') c = '-';
        else if (c == ' ') c = '_';
    }
    return s;
}

Clock& Clock::Current() { return *CurrentClock(); }
// Null selects a fresh real clock, so Current() has something to return. A reference taken from
// Current() earlier is valid only while something still owns that clock.
void Clock::SetCurrent(std::shared_ptr<Clock> clock) { CurrentClock() = clock ? std::move(clock) : std::make_shared<RealClock>(); }
void Clock::ResetToReal() { CurrentClock() = std::make_shared<RealClock>(); }

RealClock::RealClock()
    : origin_(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count()) {}
std::int64_t RealClock::MonotonicNanoseconds() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() -
           origin_;
}
DateTime RealClock::UtcNow() const {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return DateTime::FromUnixTicks(ns / 100);
}

// Starting a running stopwatch keeps its first start time. The start reading has meaning only
// against the clock it came from, so the same clock must stay current until Stop.
void Stopwatch::Start() {
    if (running_) return;
    running_ = true;
    startedAtNs_ = Clock::Current().MonotonicNanoseconds();
}
void Stopwatch::Stop() {
    if (!running_) return;
    accumulatedNs_ += Clock::Current().MonotonicNanoseconds() - startedAtNs_;
    running_ = false;
}
void Stopwatch::Reset() {
    running_ = false;
    accumulatedNs_ = 0;
}
void Stopwatch::Restart() {
    Reset();
    Start();
}
TimeSpan Stopwatch::Elapsed() const {
    // Summed in nanoseconds and cut to ticks once at the end, so repeated starts and stops don't
    // pile up rounding.
    std::int64_t ns = accumulatedNs_;
    if (running_) ns += Clock::Current().MonotonicNanoseconds() - startedAtNs_;
    return TimeSpan::FromNanoseconds(ns);
}

}  // namespace Engine
