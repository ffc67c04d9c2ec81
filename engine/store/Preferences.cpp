/*
 * Keeps a map of named whole numbers and texts in memory, loads it from one JSON object and writes
 * it back as a whole. Open fills the map once. The getters and setters then touch only the map, so
 * a change reaches the disk only when Save is called. An object without a folder works the same
 * way but has nowhere to save.
 */
#include "engine/store/Preferences.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <limits>

namespace Engine::Store {

namespace {

// A number outside the range of int gives none instead of wrapping: 2147483647 is kept, 2147483648
// is not. The unsigned case compares as uint64, so a huge value cannot turn negative before the
// check.
std::optional<int> WholeInt(const Json::Value& v) {
    if (v.is_number_unsigned()) {
        auto n = v.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
    } else if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    return std::nullopt;
}

}  // namespace

Preferences Preferences::Open(const DataFolder& folder, std::string fileName) {
    Preferences prefs;
    prefs.folder_ = folder;
    prefs.fileName_ = std::move(fileName);
    // A first run has no file yet, which is no reason to warn. The folder and name are already
    // set, so a later Save can create it.
    if (!folder.Exists(prefs.fileName_)) return prefs;

    auto text = folder.Read(prefs.fileName_);
    if (!text) {
        Log::Warning("Preferences could not be read; starting empty: " + text.Error());
        return prefs;
    }
    auto value = Json::Parse(*text);
    if (!value || !value->is_object()) {
        // The damaged file has to leave this name, because the next Save writes to the same name
        // and would replace it.
        auto aside = folder.MoveAside(prefs.fileName_);
        Log::Warning("Preference file " + (folder.Root() / prefs.fileName_).string() + " is damaged; " +
                     (aside ? "moved aside to " + aside->string() : "could not be moved aside: " + aside.Error()));
        return prefs;
    }
    for (auto it = value->begin(); it != value->end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            prefs.values_[it.key()] = v.get<std::string>();
        } else if (auto number = WholeInt(v)) {
            prefs.values_[it.key()] = *number;
        } else {
            Log::Warning("Preference \"" + it.key() + "\" holds neither a whole number nor a text; dropped");
        }
    }
    return prefs;
}

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

// Assigns to the one static object, so references obtained from Instance() stay valid and see the
// emptied settings.
void Preferences::ResetInstance() { Instance() = Preferences(); }

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the entry holds the other type, which leads to the fallback.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Replaces the type along with the value, so a key that held a text holds a number afterwards.
void Preferences::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    // The map can find a string_view without building a string, but erasing by such a key needs
    // C++23, hence the iterator.
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_.clear(); }

Result<void> Preferences::Save() {
    if (!folder_) return Ok();
    Json::Value document = Json::Value::object();
    for (const auto& [key, entry] : values_) {
        if (const int* v = std::get_if<int>(&entry))
            document[key] = *v;
        else
            document[key] = std::get<std::string>(entry);
    }
    // The empty path stands for the data folder itself, which must exist before the write.
    if (auto made = folder_->CreateFolder(""); !made) return made;
    return folder_->WriteAtomic(fileName_, Json::Dump(document, true));
}

}  // namespace Engine::Store
