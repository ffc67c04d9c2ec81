/*
 * Turns each write into one entry and passes it to standard error, if that is on, and then to the
 * registered sinks in the order they were added. The sink list, the id counter and the
 * standard-error flag live in a single state object shared by all the logging functions. A capture
 * works through the same calls: it registers a sink that stores entries, mutes standard error, and
 * answers searches from what it stored.
 */
#include "Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Engine {

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    // Read once, when the state is first used. The variable only has to exist, even with an empty
    // value, for standard error to start off.
    bool toStderr = std::getenv("QUENDLE_QUIET_LOG") == nullptr;
};
LogState& State() {
    // Built on first use, so static initialisers in other source files can already log.
    static LogState state;
    return state;
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    auto& state = State();
    if (state.toStderr) std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.text.c_str());
    // A sink may add or remove sinks; deliver to a snapshot.
    auto sinks = state.sinks;
    // A sink removed during this loop still gets this entry, and one added during it gets only
    // later entries.
    for (auto& s : sinks) s.sink(entry);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

int AddSink(Sink sink) {
    auto& state = State();
    // Ids are not handed out twice by this counter, so removing an old id cannot hit a newer sink.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}
void RemoveSink(int id) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& s) { return s.id == id; }),
                sinks.end());
}
void SetStderrEnabled(bool enabled) { State().toStderr = enabled; }
bool StderrEnabled() { return State().toStderr; }
}  // namespace Log

LogCapture::LogCapture() : stderrWas_(Log::StderrEnabled()) {
    // The sink holds a pointer to this capture, so the destructor must remove it before the
    // entries go away.
    sinkId_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
    Log::SetStderrEnabled(false);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
    // Puts back the setting found at construction, so nested captures must end in reverse order.
    // If the outer one ended first, the inner one would finally restore the muted state.
    Log::SetStderrEnabled(stderrWas_);
}
bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; });
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}
bool LogCapture::ContainsSubstring(std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}
std::string LogCapture::Dump() const {
    std::string out;
    for (auto& e : entries_) {
        out += ToString(e.level);
        out += ": ";
        out += e.text;
        out += '\n';
    }
    return out;
}

}  // namespace Engine
