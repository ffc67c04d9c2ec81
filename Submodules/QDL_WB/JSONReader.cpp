/*
 * Holds one process-wide reader state and serves it through static methods. ReadInJSONWordsFor
 * stores stage and level, waits for both documents, lets SelectLevel copy the chosen level's words
 * and active keys, then lets SelectSubLevel place the index of the word to play. That order
 * matters, since each step reads what the one before left in the state. ParseKeyboard fills the
 * key lists separately from the keyboard text. The queries answer from these copies and from the
 * stored preferences, so before a successful read they find no words.
 */
#include "Submodules/QDL_WB/JSONReader.h"

#include <algorithm>

#include "Submodules/QDL_WB/DocumentChecks.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/store/Preferences.h"

namespace Quendle::WordBuilder {

namespace {
// The texts are the input, and the other lists are copies taken from them: words and activeKeys
// come from SelectLevel, consonants and vowels from ParseKeyboard. Setting a new text alone
// therefore changes none of these lists.
struct ReaderState {
    std::optional<std::string> jsonFileKeyboard;
    std::vector<JsonKey> consonants;
    std::vector<JsonKey> vowels;
    int stage = 1;
    std::optional<std::string> jsonFileWords;
    int curLevel = 0;
    int subLevel = 0;
    std::vector<JsonWord> words;
    std::vector<std::string> activeKeys;
    std::string readError;
    // The documents as last parsed, with the texts they came from: a word scene reads them
    // again for every word, and parsing a stage's document takes a frame's budget.
    std::string parsedWordsText, parsedKeyboardText;
    // Belongs to parsedWordsText: Parsed sets the two together, and an empty optional means that
    // nothing parsed is held, whatever the text says.
    std::optional<JsonLevels> parsedWords;
    std::optional<JsonKeyboard> parsedKeyboard;
};

// Built at the first call. The accessors hand out references into this object, so what a caller
// holds shows the contents of later reads, too.
ReaderState& S() {
    static ReaderState state;
    return state;
}

// Absent, empty and whitespace-only text all count as "no sound given" in GetLastWord.
bool IsBlank(const std::optional<std::string>& text) {
    return !text || Engine::Trim(*text).empty();
}

Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

// The document read as `T`, parsed again only when its text differs from the last one parsed;
// the parse's error when it cannot be read.
template <typename T>
const T* Parsed(const std::string& text, std::string& lastText, std::optional<T>& last, std::string& error) {
    // The returned pointer leads into the cache itself, so it holds until the same cache parses
    // another text or is reset.
    if (last && lastText == text) return &*last;
    auto parsed = Engine::Json::FromJson<T>(text);
    if (!parsed) {
        // Without the reset a later call with the old text would still be answered from the cache.
        // With it, the next call parses again whatever its text.
        last.reset();
        error = parsed.Error();
        return nullptr;
    }
    // Text and value change together and after a successful parse, or the comparison above would
    // pair a text with another text's document.
    lastText = text;
    last = std::move(*parsed);
    return &*last;
}

// No play: the words and keys of an earlier level must not stand in for this one.
bool NoPlay(std::string why) {
    // The reason is logged before it is moved into readError. The result is false so that
    // SelectLevel can return the call directly. subLevel keeps its value, but with no words
    // CurrentWord gives none.
    auto& s = S();
    Engine::Log::Error(why);
    s.readError = std::move(why);
    s.words.clear();
    s.activeKeys.clear();
    return false;
}
}  // namespace

const std::optional<std::string>& JSONReader::JsonFileKeyboard() { return S().jsonFileKeyboard; }
void JSONReader::SetJsonFileKeyboard(std::optional<std::string> text) { S().jsonFileKeyboard = std::move(text); }
const std::vector<JsonKey>& JSONReader::Consonants() { return S().consonants; }
const std::vector<JsonKey>& JSONReader::Vowels() { return S().vowels; }
int JSONReader::Stage() { return S().stage; }
void JSONReader::SetStage(int stage) { S().stage = stage; }
const std::optional<std::string>& JSONReader::JsonFileWords() { return S().jsonFileWords; }
void JSONReader::SetJsonFileWords(std::optional<std::string> text) { S().jsonFileWords = std::move(text); }
int JSONReader::CurLevel() { return S().curLevel; }
void JSONReader::SetCurLevel(int level) { S().curLevel = level; }
int JSONReader::SubLevel() { return S().subLevel; }
void JSONReader::SetSubLevel(int index) { S().subLevel = index; }
const std::vector<JsonWord>& JSONReader::Words() { return S().words; }
const std::vector<std::string>& JSONReader::ActiveKeys() { return S().activeKeys; }
const std::string& JSONReader::ReadError() { return S().readError; }

const JsonWord* JSONReader::CurrentWord() {
    auto& s = S();
    // SetSubLevel and the preferences can supply any number, so the range is checked here at each
    // use. The pointer is good until words is next replaced or cleared.
    if (s.subLevel < 0 || s.subLevel >= static_cast<int>(s.words.size())) return nullptr;
    return &s.words[s.subLevel];
}

std::string JSONReader::UserName() { return Prefs().GetString("CurrentUsername"); }

// For user "u", level 3 and word id 4, stage 1 gives "u.WB.1.3.4", while stage 2 with sound "sh"
// gives "u.WB.2.3.sh.4". Saved progress is found by this exact text, so a changed format would
// orphan it.
std::string JSONReader::CompletionKey(const std::string& user, int stage, int level, const JsonWord& word) {
    if (stage == 1) return Engine::Format("{0}.WB.{1}.{2}.{3}", user, stage, level, word.id);
    return Engine::Format("{0}.WB.{1}.{2}.{3}.{4}", user, stage, level, word.sound_type, word.id);
}

std::string JSONReader::CurrentWordKey(const std::string& user, int stage, int level, const std::string& sound) {
    // On stage 2 the sound is part of the key, so the sounds of one level each keep their own
    // place to resume.
    if (stage == 2) return Engine::Format("{0}.LastLevel.{1}.{2}.{3}", user, stage, level, sound);
    return Engine::Format("{0}.LastLevel.{1}.{2}", user, stage, level);
}

// The sound is taken by value because the routine is suspended twice before using it, and a
// reference could outlive the caller's string.
Engine::Routine JSONReader::ReadInJSONWordsFor(int stage, int level, std::string chosenSound) {
    auto& s = S();
    // Stage and level are stored before the first wait, since SelectLevel and SelectSubLevel take
    // them from the state, not from parameters.
    s.stage = stage;
    s.curLevel = level;

    auto& store = Engine::Assets::Store::Instance();
    std::string keyboardKey = GlobalData::AssetKey(Engine::Format("keyboard_stage{0}.json", stage));
    std::string wordsKey = GlobalData::AssetKey(Engine::Format("stage{0}.json", stage));
    // Both loads are requested before the wait, so neither has to finish before the other is asked
    // for.
    auto keyboard = store.LoadText(keyboardKey);
    auto words = store.LoadText(wordsKey);
    // A named awaiter: g++ 12 destroys a temporary awaiter's captures twice.
    Engine::Until loaded([keyboard, words] { return keyboard->IsDone() && words->IsDone(); });
    co_await loaded;

    // A document that did not load is gone, never replaced by the one read before it.
    if (keyboard->Succeeded() && keyboard->Result()) {
        s.jsonFileKeyboard = keyboard->Result()->text;
    } else {
        s.jsonFileKeyboard.reset();
        Engine::Log::Error("Failed to load the keyboard document " + keyboardKey + ": " + keyboard->Error());
    }
    if (words->Succeeded() && words->Result()) {
        s.jsonFileWords = words->Result()->text;
    } else {
        s.jsonFileWords.reset();
        Engine::Log::Error("Failed to load the word document " + wordsKey + ": " + words->Error());
    }

    // The result is not needed here: on failure words is empty and ReadError tells why, and the
    // steps below cope with an empty list.
    SelectLevel();
    // Writes out the completion flags SelectLevel may have just created. A failed save is logged
    // and the read goes on.
    if (auto saved = Prefs().Save(); !saved) Engine::Log::Warning("Preferences not saved: " + saved.Error());
    co_await Engine::NextFrame();
    SelectSubLevel(chosenSound);
}

bool JSONReader::SelectLevel() {
    auto& s = S();
    // Cleared first, so after a good read the error of an earlier one is gone.
    s.readError.clear();
    if (!s.jsonFileWords) return NoPlay(Engine::Format("No word document for stage {0}: nothing to play", s.stage));
    std::string error;
    const JsonLevels* parsed = Parsed(*s.jsonFileWords, s.parsedWordsText, s.parsedWords, error);
    if (!parsed) return NoPlay(Engine::Format("The word document of stage {0} cannot be read: {1}", s.stage, error));

    // Points into the cached word document. Parsing the keyboard below does not disturb it, as
    // that uses a cache of its own.
    const JsonLevel* chosen = nullptr;
    for (const auto& level : parsed->levels)
        if (level.level == s.curLevel) chosen = &level;  // the last one of the number wins
    if (!chosen)
        return NoPlay(Engine::Format("The word document of stage {0} has no level {1}: nothing to play", s.stage,
                                     s.curLevel));
    // With the stage's keyboard at hand its rules are checked too (the keys the level spells with).
    const JsonKeyboard* keyboard = nullptr;
    // A missing or unreadable keyboard does not stop the level: the pointer stays null and the
    // level is checked without it. ParseKeyboard reports the parse error when the keys themselves
    // are needed.
    if (s.jsonFileKeyboard) {
        std::string ignored;
        keyboard = Parsed(*s.jsonFileKeyboard, s.parsedKeyboardText, s.parsedKeyboard, ignored);
    }
    auto problems = CheckLevel(*chosen, s.stage, keyboard);
    // Every problem goes to the log, while ReadError receives just the summary.
    if (!problems.empty()) {
        for (const auto& p : problems) Engine::Log::Error(Engine::Format("stage{0}.json: {1}", s.stage, p));
        return NoPlay(Engine::Format("Level {0} of stage {1} cannot be played", s.curLevel, s.stage));
    }

    // Copied, because the cached document may be replaced while the scenes still use the words.
    s.words = chosen->word_list;
    s.activeKeys = chosen->active_keys;
    std::string user = UserName();
    for (const auto& word : s.words) {
        std::string key = CompletionKey(user, s.stage, s.curLevel, word);
        // Absent flags start at 0 and existing ones stay untouched, so a word already marked 1
        // remains complete when its level is read again.
        if (!Prefs().HasKey(key)) Prefs().SetInt(key, 0);
    }
    return true;
}

// Needs the words SelectLevel chose. Say stage 2 has the sound "sh" at ids 4 to 6: a stored 5 is
// kept, a stored 8 is replaced by 4, and with nothing stored the level starts at 4.
void JSONReader::SelectSubLevel(const std::string& chosenSound) {
    auto& s = S();
    std::string key = CurrentWordKey(UserName(), s.stage, s.curLevel, chosenSound);
    // The word's id serves as an index here, which relies on ids being positions in word_list.
    const int first = s.stage == 2 ? GetFirstWord(chosenSound) : 0;
    s.subLevel = Prefs().HasKey(key) ? Prefs().GetInt(key) : first;
    // An index stored for other content (a level of another size, another sound's words)
    // would point past the words to play: the level starts again at its first word.
    const int last = GetLastWord(s.stage == 2 ? std::optional<std::string>(chosenSound) : std::nullopt);
    // With no words there is no range to compare with, so the index is left as it is.
    if (!s.words.empty() && (s.subLevel < first || s.subLevel > last)) {
        Engine::Log::Warning(Engine::Format("The stored word index {0} lies outside the words {1} to {2}; starting at {1}",
                                            s.subLevel, first, last));
        s.subLevel = first;
    }
}

bool JSONReader::ParseKeyboard() {
    auto& s = S();
    // Emptied before any check, so a failure cannot leave the keys of another stage behind.
    s.consonants.clear();
    s.vowels.clear();
    if (!s.jsonFileKeyboard) {
        Engine::Log::Error(Engine::Format("No keyboard document for stage {0}", s.stage));
        return false;
    }
    std::string error;
    const JsonKeyboard* parsed = Parsed(*s.jsonFileKeyboard, s.parsedKeyboardText, s.parsedKeyboard, error);
    if (!parsed) {
        Engine::Log::Error(Engine::Format("The keyboard document of stage {0} cannot be read: {1}", s.stage, error));
        return false;
    }
    s.consonants = parsed->consonants;
    s.vowels = parsed->vowels;
    return true;
}

// Maps the group number, as text, to its labels. The first key listed for a group enters whether
// active or not, later ones if their key code is active. With "k", "c" and "ck" in group 6 and
// just "c" active, the result is "6" with "k" and "c". KeyScript takes the list's size as the
// number of spellings.
std::map<std::string, std::vector<std::string>> JSONReader::GetGroupAndCharConsonants() {
    auto& s = S();
    std::map<std::string, std::vector<std::string>> groups;
    for (const auto& k : s.consonants) {
        // Text rather than a number, because KeyScript looks groups up by the part cut from an
        // object's name.
        std::string group = std::to_string(k.group);
        auto found = groups.find(group);
        if (found == groups.end()) groups.emplace(group, std::vector<std::string>{k.character});
        else if (std::find(s.activeKeys.begin(), s.activeKeys.end(), k.key) != s.activeKeys.end())
            found->second.push_back(k.character);
    }
    return groups;
}

std::map<std::string, int> JSONReader::GetKeyAndGroupConsonants() {
    std::map<std::string, int> groups;
    // emplace leaves an existing entry alone, so the first group listed for a repeated key code
    // counts.
    for (const auto& k : S().consonants) groups.emplace(k.key, k.group);
    return groups;
}

std::optional<std::string> JSONReader::GetKeySound(const std::string& keyCode, const std::string& type) {
    // Any type other than "consonant" searches the vowels. A key found with an empty sound gives
    // an empty string, not nullopt.
    const auto& keys = type == "consonant" ? S().consonants : S().vowels;
    for (const auto& k : keys)
        if (k.key == keyCode) return k.sound;
    return std::nullopt;
}

int JSONReader::NumSubLevels() { return static_cast<int>(S().words.size()); }

int JSONReader::NumSubLevelsInSound(const std::string& sound) {
    const auto& words = S().words;
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const JsonWord& w) { return w.sound_type == sound; }));
}

// Parses the text itself instead of going through the cache, so the cached document and ReadError
// stay as they were. Missing or unreadable text counts as 0 levels.
int JSONReader::NumLevels() {
    if (!S().jsonFileWords) return 0;
    auto parsed = Engine::Json::FromJson<JsonLevels>(*S().jsonFileWords);
    return parsed ? static_cast<int>(parsed->levels.size()) : 0;
}

std::pair<int, int> JSONReader::NumCompleteInSound(const std::string& sound) {
    auto& s = S();
    std::string user = UserName();
    int done = 0, total = 0;
    for (const auto& w : s.words) {
        // Stage 1 ignores the sound and counts the whole level; its completion keys carry no sound
        // either.
        if (s.stage != 1 && w.sound_type != sound) continue;
        ++total;
        if (Prefs().GetInt(CompletionKey(user, s.stage, s.curLevel, w)) == 1) ++done;
    }
    return {done, total};
}

std::pair<int, int> JSONReader::NumCompleteInLevel() {
    auto& s = S();
    std::string user = UserName();
    int done = 0;
    for (const auto& w : s.words)
        if (Prefs().GetInt(CompletionKey(user, s.stage, s.curLevel, w)) == 1) ++done;
    return {done, static_cast<int>(s.words.size())};
}

std::optional<std::string> JSONReader::GetWordSound() {
    const JsonWord* w = CurrentWord();
    if (!w || w->sound_file.empty()) return std::nullopt;
    return w->sound_file;
}

bool JSONReader::IsFirstWordInSound(int wordNum) {
    const auto& words = S().words;
    // Answered before the range check, so index 0 is true even without words, and the comparison
    // below always has a predecessor.
    if (wordNum == 0) return true;
    if (wordNum < 0 || wordNum >= static_cast<int>(words.size())) return false;
    // Compares neighbours: for the sounds sh, sh, ch, index 1 is false and index 2 true. A sound
    // that returns after another one has a first word again.
    return words[wordNum].sound_type != words[wordNum - 1].sound_type;
}

bool JSONReader::PlaysFirstWordInstructions(int wordNum) {
    return wordNum == 0 || (Stage() == 2 && IsFirstWordInSound(wordNum));
}

int JSONReader::GetFirstWord(const std::string& sound) {
    for (const auto& w : S().words)
        if (w.sound_type == sound) return w.id;
    // An unknown sound gives 0, the same answer as a sound that starts at id 0.
    return 0;
}

int JSONReader::GetLastWord(const std::optional<std::string>& sound) {
    const auto& words = S().words;
    // Without a sound the last list entry decides; with one, the highest id among its words does,
    // wherever it stands in the list.
    if (IsBlank(sound)) return words.empty() ? 0 : words.back().id;
    int last = 0;
    // Lets the first match set last whatever its id, instead of measuring it against the starting
    // 0.
    bool found = false;
    for (const auto& w : words)
        if (w.sound_type == *sound && (!found || w.id > last)) last = w.id, found = true;
    return last;
}

// Assigning a fresh state also drops both parsed documents, so the next read parses again.
void JSONReader::ResetForTests() { S() = ReaderState{}; }

}  // namespace Quendle::WordBuilder
