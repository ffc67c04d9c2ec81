// Time sources. Nothing in the program reads the wall clock except through Engine::Clock,
// so headless runs and tests run on virtual time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// A length of time in 100-nanosecond ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<std::int64_t>(s * TicksPerSecond + (s >= 0 ? 0.5 : -0.5))); }
    static constexpr TimeSpan FromNanoseconds(std::int64_t ns) { return TimeSpan(ns / 100); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr int Days() const { return static_cast<int>(ticks_ / (TicksPerSecond * 86400)); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / (TicksPerSecond * 3600) % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / (TicksPerSecond * 60) % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / 10'000 % 1000); }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / 10'000; }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]": the default text form of a time span.
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
};

// A UTC instant, in 100-ns ticks since the Unix epoch.
class DateTime {
public:
    constexpr DateTime() = default;
    static constexpr DateTime FromUnixTicks(std::int64_t ticks) {
        DateTime d;
        d.ticks_ = ticks;
        return d;
    }
    static DateTime FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    constexpr std::int64_t UnixTicks() const { return ticks_; }
    std::int64_t UnixMilliseconds() const { return ticks_ / 10'000; }
    DateTime operator+(TimeSpan s) const { return FromUnixTicks(ticks_ + s.Ticks()); }
    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "MM/dd/yyyy HH:mm:ss": the default text form of a date-time, always UTC.
    std::string ToString() const;
    // The same text made safe for file names: "/" -> "-", " " -> "_", ":" -> "-".
    std::string ToFileNameText() const;

private:
    std::int64_t ticks_ = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since the clock started, in nanoseconds.
    virtual std::int64_t MonotonicNanoseconds() const = 0;
    // The current UTC date-time.
    virtual DateTime UtcNow() const = 0;

    // The clock every stopwatch and time stamp reads. Never absent: a real clock by default.
    static Clock& Current();
    static void SetCurrent(std::shared_ptr<Clock> clock);
    static void ResetToReal();
};

class RealClock final : public Clock {
public:
    RealClock();
    std::int64_t MonotonicNanoseconds() const override;
    DateTime UtcNow() const override;

private:
    std::int64_t origin_;
};

// A clock that moves only when told to: headless runs advance it by each frame's length.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(DateTime epoch = DateTime::FromUtc(2026, 12, 26, 9, 0, 0)) : epoch_(epoch) {}
    std::int64_t MonotonicNanoseconds() const override { return elapsedNs_; }
    DateTime UtcNow() const override { return epoch_ + TimeSpan::FromNanoseconds(elapsedNs_); }
    void Advance(std::int64_t ns) { elapsedNs_ += ns; }
    void AdvanceSeconds(double s) { elapsedNs_ += static_cast<std::int64_t>(s * 1e9); }
    void SetEpoch(DateTime epoch) { epoch_ = epoch; }

private:
    DateTime epoch_;
    std::int64_t elapsedNs_ = 0;
};

// Measures elapsed time on the current clock; independent of the game's time scale.
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset();
    void Restart();
    bool IsRunning() const { return running_; }
    TimeSpan Elapsed() const;
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / 10'000; }
    static Stopwatch StartNew() {
        Stopwatch s;
        s.Start();
        return s;
    }

private:
    bool running_ = false;
    std::int64_t startedAtNs_ = 0;
    std::int64_t accumulatedNs_ = 0;
};

}  // namespace Engine
