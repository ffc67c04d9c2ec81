// The engine log: one entry per call, written verbatim (no brace processing),
// at the information, warning or error level, to every registered sink.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Sinks receive every entry. The standard-error sink is on unless turned off.
using Sink = std::function<void(const LogEntry&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
void SetStderrEnabled(bool enabled);
bool StderrEnabled();
}  // namespace Log

// Records every entry written while it lives; tests read and search it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;                    // any entry equal to text
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(std::string_view fragment) const;       // any entry containing fragment
    int Count(std::string_view text) const;
    void Clear() { entries_.clear(); }
    std::string Dump() const;                                      // all entries, one per line

private:
    std::vector<LogEntry> entries_;
    int sinkId_;
    bool stderrWas_;
};

}  // namespace Engine
