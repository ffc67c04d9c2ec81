// How many times the kill tests kill their writer: a fixed count, so that a run does the same
// work on any machine. QUENDLE_KILLS asks for another count (QUENDLE_KILLS=1000 for a long run).
#pragma once
#include <cstdlib>
#include <string>

namespace StoreTest {

inline int KillsToRun(int byDefault) {
    const char* asked = std::getenv("QUENDLE_KILLS");
    if (!asked || !*asked) return byDefault;
    try {
        int kills = std::stoi(asked);
        return kills > 0 ? kills : byDefault;
    } catch (...) {
        return byDefault;
    }
}

}  // namespace StoreTest
