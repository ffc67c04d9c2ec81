// Small named settings (whole numbers and texts) kept across runs: one JSON file in the data
// folder, written atomically by Save. Values are visible at once; a key read as the other
// type gives the default. Secrets never belong here (see SecretStore).
#pragma once
#include "engine/json/Result.h"
#include "engine/store/DataFolder.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::Store {

class Preferences {
public:
    Preferences() = default;  // in memory only: Save keeps nothing

    // Backed by folder/fileName, loaded now. Every Save also writes the same bytes to
    // "<fileName>.last-good"; a damaged file is moved aside and, like a missing or unreadable
    // one, replaced by that copy (with a warning). Only when there is no good copy either do
    // the preferences start empty.
    static Preferences Open(const DataFolder& folder, std::string fileName = "Preferences.json");

    // The program's preferences: in memory until the program assigns Open(...) to it.
    static Preferences& Instance();
    static void ResetInstance();  // back to empty and in memory (tests)

    int GetInt(std::string_view key, int fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    Result<void> Save();
    bool InMemory() const { return !folder_.has_value(); }

private:
    using Entry = std::variant<int, std::string>;
    using Values = std::map<std::string, Entry, std::less<>>;
    struct Loaded {
        enum class State { Missing, Ok, Damaged, Unreadable } state = State::Missing;
        Values values;
        std::string text;  // the file's bytes when Ok
        std::string why;   // when Unreadable
    };
    static Loaded Load(const DataFolder& folder, const std::string& fileName);
    static std::string LastGoodName(const std::string& fileName);

    Values values_;
    std::optional<DataFolder> folder_;
    std::string fileName_;
};

}  // namespace Engine::Store
