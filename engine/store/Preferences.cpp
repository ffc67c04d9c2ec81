/*
 * Keeps whole numbers and texts by key in memory and stores them as one JSON object in a file of
 * the data folder. Open reads the file through Load and falls back to a second copy, named by
 * LastGoodName, when the first is of no use. The getters and setters work on the map in memory, so
 * changes reach the folder only through Save, which writes both files from the same text.
 */
#include "engine/store/Preferences.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"

#include <limits>

namespace Engine::Store {

namespace {

// The unsigned case comes first, so that a value too large for int is compared without a change of
// sign. 2147483647 is kept, 2147483648 gives none, and so does a fraction such as 2.5.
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

std::string Preferences::LastGoodName(const std::string& fileName) { return fileName + ".last-good"; }

// Only reads: moving damaged files and restoring are left to Open, which acts on the returned
// state.
Preferences::Loaded Preferences::Load(const DataFolder& folder, const std::string& fileName) {
    Loaded loaded;
    if (!folder.Exists(fileName)) return loaded;
    auto text = folder.Read(fileName);
    if (!text) {
        loaded.state = Loaded::State::Unreadable;
        loaded.why = text.Error();
        return loaded;
    }
    auto value = Json::Parse(*text);
    // Valid JSON that is not an object, such as a list, counts as damaged too.
    if (!value || !value->is_object()) {
        loaded.state = Loaded::State::Damaged;
        return loaded;
    }
    loaded.state = Loaded::State::Ok;
    // Kept so that Open can write a good copy back byte for byte.
    loaded.text = std::move(*text);
    for (auto it = value->begin(); it != value->end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) {
            loaded.values[it.key()] = v.get<std::string>();
        } else if (auto number = WholeInt(v)) {
            loaded.values[it.key()] = *number;
        } else {
            // One unusable value costs only its own key; the rest of the file still loads.
            Log::Warning("Preference \"" + it.key() + "\" holds neither a whole number nor a text; dropped");
        }
    }
    return loaded;
}

Preferences Preferences::Open(const DataFolder& folder, std::string fileName) {
    Preferences prefs;
    prefs.folder_ = folder;
    prefs.fileName_ = std::move(fileName);
    const std::string shown = (folder.Root() / prefs.fileName_).string();
    Loaded main = Load(folder, prefs.fileName_);
    if (main.state == Loaded::State::Ok) {
        prefs.values_ = std::move(main.values);
        return prefs;
    }

    // The file alone holds some progress (Handwriting's stars among it): a damaged, missing
    // or unreadable one is replaced by the copy every save also writes.
    std::string what;
    switch (main.state) {
        case Loaded::State::Missing: what = "is missing"; break;
        case Loaded::State::Unreadable: what = "could not be read (" + main.why + ")"; break;
        case Loaded::State::Damaged: {
            // Moved before the restore below writes to the same name, so the damaged bytes are
            // kept.
            auto aside = folder.MoveAside(prefs.fileName_);
            what = "is damaged; " + (aside ? "moved aside to " + aside->string() : "could not be moved aside: " + aside.Error());
            break;
        }
        case Loaded::State::Ok: break;
    }
    const std::string lastGoodName = LastGoodName(prefs.fileName_);
    const std::string lastGoodShown = (folder.Root() / lastGoodName).string();
    Loaded lastGood = Load(folder, lastGoodName);
    if (lastGood.state == Loaded::State::Ok) {
        prefs.values_ = std::move(lastGood.values);
        // An unreadable file is left alone, since what it holds is unknown and may be sound.
        // Should the rewrite fail, the restored values still stand in memory.
        if (main.state != Loaded::State::Unreadable) {
            if (auto restored = folder.WriteAtomic(prefs.fileName_, lastGood.text); !restored)
                Log::Warning("Preference file " + shown + " could not be rewritten: " + restored.Error());
        }
        Log::Warning("Preference file " + shown + " " + what + "; restored from its last good copy " + lastGoodShown);
        return prefs;
    }
    // With neither file there, nothing was lost, so no warning is given.
    if (main.state == Loaded::State::Missing && lastGood.state == Loaded::State::Missing) return prefs;  // a new device
    // Set aside because the next Save writes to this name.
    if (lastGood.state == Loaded::State::Damaged) {
        auto aside = folder.MoveAside(lastGoodName);
        Log::Warning("Preference file " + lastGoodShown + " is damaged too; " +
                     (aside ? "moved aside to " + aside->string() : "could not be moved aside: " + aside.Error()));
    }
    Log::Warning("Preference file " + shown + " " + what + " and has no good copy; the preferences start empty");
    return prefs;
}

Preferences& Preferences::Instance() {
    static Preferences instance;
    return instance;
}

// Assigns into the same object, so references obtained from Instance stay valid and see the
// emptied preferences.
void Preferences::ResetInstance() { Instance() = Preferences(); }

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Kinds are not converted: a key holding the text "7" gives the fallback, and GetString
    // likewise gives its fallback for a number.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

// Replaces whatever the key held, even a text, so a key's kind can change.
void Preferences::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void Preferences::DeleteAll() { values_.clear(); }

Result<void> Preferences::Save() {
    // Without a folder the preferences live in memory only, and saving counts as done.
    if (!folder_) return Ok();
    Json::Value document = Json::Value::object();
    for (const auto& [key, entry] : values_) {
        if (const int* v = std::get_if<int>(&entry))
            document[key] = *v;
        else
            document[key] = std::get<std::string>(entry);
    }
    // The folder must be there first, as writing a file does not create it.
    if (auto made = folder_->CreateFolder(""); !made) return made;
    const std::string text = Json::Dump(document, true);
    // The main file goes first: if this fails, the last good copy is not touched and keeps the
    // earlier state. A failure of the copy alone is just a warning, because the preferences
    // themselves have been handed over.
    if (auto written = folder_->WriteAtomic(fileName_, text); !written) return written;
    // The same bytes again beside it: what Open restores from when the file is found damaged.
    if (auto copied = folder_->WriteAtomic(LastGoodName(fileName_), text); !copied)
        Log::Warning("The last good copy of the preferences could not be written: " + copied.Error());
    return Ok();
}

}  // namespace Engine::Store
