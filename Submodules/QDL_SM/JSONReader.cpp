/*
 * Parses the stage documents held as text into one process-wide state and answers lookups from it.
 * The setters only store text; the ReadIn calls parse it, check the stage number and pick the
 * entry of the level. Dropping unplayable questions joins all three sources: the chain and reels
 * from the questions, the word records, and the vocabulary that turns codes into letters. It
 * therefore has to run after the sounds, questions and words have been read.
 */
#include "Submodules/QDL_SM/JSONReader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::SoundManipulation {

namespace {

constexpr int kNumStages = 4;  // stages 1 to 4, as GlobalData::NumStages

struct ReaderState {
    Engine::Assets::TextAsset jsonFileSounds;
    std::vector<JsonSound> keys;
    std::vector<std::string> active_sounds;
    Engine::Assets::TextAsset jsonFileQuestions;
    std::vector<JsonQuestion> questions;
    std::vector<JsonSoundCodes> soundCodes;
    // Kept in the order of handing over; the position, not a field of the document, decides which
    // stage reads it.
    std::vector<Engine::Assets::TextAsset> jsonFileWords;
    // Indexed by stage - 1 and filled one stage at a time, so the words of earlier stages stay
    // available beside those of the current one.
    std::array<std::vector<JsonWord>, kNumStages> words;
};

ReaderState& State() {
    static ReaderState state;
    return state;
}

// The cast matters: std::isupper has undefined behaviour for a negative char, which a byte of
// non-ASCII text can be.
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const Engine::Assets::TextAsset& JSONReader::JsonFileSounds() { return State().jsonFileSounds; }
void JSONReader::SetJsonFileSounds(Engine::Assets::TextAsset document) { State().jsonFileSounds = std::move(document); }
const Engine::Assets::TextAsset& JSONReader::JsonFileQuestions() { return State().jsonFileQuestions; }
void JSONReader::SetJsonFileQuestions(Engine::Assets::TextAsset document) {
    State().jsonFileQuestions = std::move(document);
}

// Both key and text must match for a document to count as held already. One with a known key but
// different text is appended as a new position.
void JSONReader::SetJsonFileWords(Engine::Assets::TextAsset document) {
    auto& list = State().jsonFileWords;
    // The same document handed over again (a level of a later stage loads stages 1.. again)
    // must not shift the positions of the stages after it.
    for (const auto& held : list)
        if (held.key == document.key && held.text == document.text) return;
    list.push_back(std::move(document));
}

const std::vector<JsonSound>& JSONReader::Keys() { return State().keys; }
const std::vector<std::string>& JSONReader::ActiveSounds() { return State().active_sounds; }
const std::vector<JsonQuestion>& JSONReader::Questions() { return State().questions; }
const std::vector<JsonSoundCodes>& JSONReader::SoundCodes() { return State().soundCodes; }

bool JSONReader::ReadInJSONSounds(int stage, int level) {
    auto& s = State();
    auto document = Engine::Json::FromJson<JsonStageSounds>(s.jsonFileSounds.text);
    if (!document) {
        s.keys.clear();
        s.active_sounds.clear();
        Engine::Log::Error(Engine::Format("The sounds document of stage {0} could not be read: {1}", stage,
                                          document.Error()));
        return false;
    }
    // The text may still be that of another stage, so its own stage number is checked before
    // anything is taken from it.
    if (document->stage != stage) {
        s.keys.clear();
        s.active_sounds.clear();
        Engine::Log::Error(
            Engine::Format("The sounds document is for stage {0}, not for stage {1}", document->stage, stage));
        return false;
    }
    s.keys = std::move(document->keys);
    const auto& levels = document->levels;
    // A first entry with level 0 serves the whole stage: its active sounds are used whichever
    // level was asked for, and later entries are not looked at. A level 0 entry further down does
    // not have this effect.
    if (!levels.empty() && levels.front().level == 0) {
        s.active_sounds = levels.front().active_sounds;
        return true;
    }
    // Points into the local document, so the sounds are copied out before the function returns.
    const JsonLevelSounds* found = nullptr;
    for (const auto& entry : levels)
        if (entry.level == level) found = &entry;  // the last matching entry wins
    if (!found) {
        s.active_sounds.clear();
        Engine::Log::Error(
            Engine::Format("The sounds document of stage {0} has no entry for level {1}", stage, level));
        return false;
    }
    s.active_sounds = found->active_sounds;
    return true;
}

bool JSONReader::ReadInJSONQuestions(int stage, int level, const std::optional<std::string>& sound) {
    auto& s = State();
    // Clearing before parsing means every failure below leaves an empty chain and no reels.
    s.questions.clear();
    s.soundCodes.clear();
    auto document = Engine::Json::FromJson<JsonStageQuestions>(s.jsonFileQuestions.text);
    if (!document) {
        Engine::Log::Error(Engine::Format("The questions document of stage {0} could not be read: {1}", stage,
                                          document.Error()));
        return false;
    }
    if (document->stage != stage) {
        Engine::Log::Error(
            Engine::Format("The questions document is for stage {0}, not for stage {1}", document->stage, stage));
        return false;
    }
    const JsonLevelQuestions* found = nullptr;
    // Without a sound, entries are matched by level alone. If level 3 has two entries with
    // different sounds, the later one is taken unless a sound selects the other.
    for (const auto& entry : document->levels)
        if (entry.level == level && (!sound || entry.sound_type == *sound)) found = &entry;  // last match wins
    if (!found) {
        if (sound)
            Engine::Log::Error(Engine::Format("The questions document of stage {0} has no entry for level {1} and sound {2}",
                                              stage, level, *sound));
        else
            Engine::Log::Error(
                Engine::Format("The questions document of stage {0} has no entry for level {1}", stage, level));
        return false;
    }
    s.questions = found->questions;
    s.soundCodes = found->slot_options;
    return true;
}

bool JSONReader::ReadInJSONWords(int stage) {
    auto& s = State();
    if (stage < 1 || stage > kNumStages) {
        Engine::Log::Error(Engine::Format("There is no words document for stage {0}", stage));
        return false;
    }
    // With two documents handed over, stage 3 stops here instead of reading past the end of the
    // list.
    if (static_cast<std::size_t>(stage) > s.jsonFileWords.size()) {
        Engine::Log::Error(Engine::Format("The words document of stage {0} has not been handed over", stage));
        return false;
    }
    auto document = Engine::Json::FromJson<JsonStageWords>(s.jsonFileWords[stage - 1].text);
    if (!document) {
        Engine::Log::Error(
            Engine::Format("The words document of stage {0} could not be read: {1}", stage, document.Error()));
        return false;
    }
    if (document->stage != stage) {
        Engine::Log::Error(Engine::Format("The words document at the place of stage {0} is for stage {1}", stage,
                                          document->stage));
        return false;
    }
    // Replaces the whole list of the stage, so pointers that GetWord returned for this stage are
    // no longer valid afterwards.
    s.words[stage - 1] = std::move(document->words);
    return true;
}

// Parses the questions text afresh and leaves the loaded chain and reels untouched, so it can be
// called before a sound is chosen. Unreadable text or a different stage gives an empty list
// without a log entry; a sound listed twice appears twice.
std::vector<std::string> JSONReader::ReadInSoundsInLevel(int stage, int level) {
    std::vector<std::string> sounds;
    auto document = Engine::Json::FromJson<JsonStageQuestions>(State().jsonFileQuestions.text);
    if (!document || document->stage != stage) return sounds;
    for (const auto& entry : document->levels)
        if (entry.level == level) sounds.push_back(entry.sound_type);
    return sounds;
}

// Tests each question in turn: its word must exist, its codes must number the same as the reels,
// and each reel must offer the letters needed. The remaining questions keep their order but move
// up, so an index into the chain taken before this call may name another word after it.
int JSONReader::DropUnplayableQuestions() {
    auto& chain = State().questions;
    const std::size_t reels = State().soundCodes.size();
    const auto before = chain.size();
    std::erase_if(chain, [reels](const JsonQuestion& question) {
        const JsonWord* word = GetWord(question);
        if (!word) {
            Engine::Log::Warning(Engine::Format("The word \"{0}\" is in no words document of stage {1}: its turns are "
                                                "skipped",
                                                question.word, question.stage));
            return true;
        }
        const auto codes = ReelCodes(*word, question);
        // Inserted empty columns count too: a word of three codes with one empty column has four
        // codes and fits four reels.
        if (codes.size() != reels) {
            Engine::Log::Warning(Engine::Format("The word \"{0}\" has {1} codes for {2} reels: its turns are skipped",
                                                question.word, codes.size(), reels));
            return true;
        }
        // A reel that never shows the word's letters leaves its turn unfinishable.
        auto lower = [](std::string text) {
            for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        for (std::size_t r = 0; r < reels; ++r) {
            // An empty column has no letters to look for among the reel's options.
            if (codes[r] == "empty") continue;
            const std::string letters = lower(GetKeyFromCode(codes[r]).character);
            const auto& options = State().soundCodes[r].slot_codes;
            // Letters are compared, not codes, so an option with a different code but the same
            // letters is enough. Lower-casing both sides lets the capitalised first code of a name
            // match a lower-case option.
            if (std::none_of(options.begin(), options.end(),
                             [&](const std::string& o) { return lower(GetKeyFromCode(o).character) == letters; })) {
                Engine::Log::Warning(Engine::Format("The word \"{0}\" needs \"{1}\" on reel {2}, which does not offer it: "
                                                    "its turns are skipped",
                                                    question.word, letters, static_cast<int>(r) + 1));
                return true;
            }
        }
        return false;
    });
    return static_cast<int>(before - chain.size());
}

// The stage comes from the question, not from the level being played, so a chain may use words of
// earlier stages. The comparison is case-sensitive. The pointer refers to the shared state and
// lasts until that stage's words are read again or the reader is reset.
const JsonWord* JSONReader::GetWord(const JsonQuestion& question) {
    if (question.stage < 1 || question.stage > kNumStages) return nullptr;
    for (const auto& word : State().words[question.stage - 1])
        if (word.word == question.word) return &word;
    return nullptr;
}

JsonSound JSONReader::GetKeyFromCode(std::string_view code) {
    const auto& keys = State().keys;
    // Only the first character decides that a code is capitalised, but the whole code is
    // lower-cased for the search. For "Sh1" the record "sh1" is looked up; if its character is
    // "sh", the result has key "Sh1" and character "Sh", with the other fields unchanged.
    if (!code.empty() && IsUpper(code.front())) {
        std::string lower = ToLower(code);
        for (const auto& record : keys) {
            if (record.key != lower) continue;
            std::string character = record.character;
            if (!character.empty())
                character.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(character.front())));
            return JsonSound(std::string(code), character, record.group, record.sound, record.type, record.position,
                             record.value);
        }
        return JsonSound();
    }
    // The result is a copy, so it stays valid when another level's vocabulary replaces the list.
    for (const auto& record : keys)
        if (record.key == code) return record;
    return JsonSound();
}

void JSONReader::Reset() { State() = ReaderState{}; }

std::vector<std::string> ReelCodes(const JsonWord& word, const JsonQuestion& question) {
    std::vector<std::string> codes = word.word_building;
    // Capitalising comes before the empty columns are inserted; an empty at position 0 would
    // otherwise take the place of the first code and be capitalised instead.
    if (!word.word.empty() && IsUpper(word.word.front()) && !codes.empty() && !codes.front().empty())
        codes.front().front() = static_cast<char>(std::toupper(static_cast<unsigned char>(codes.front().front())));
    // Each insertion shifts the codes after it, so later columns count positions in the list as
    // already widened. Codes a, b, c with columns 1 and 3 become a, empty, b, c and then a, empty,
    // b, empty, c. A negative column inserts at the front.
    for (int column : question.empty_columns) {
        auto at = column < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(column), codes.size());
        codes.insert(codes.begin() + static_cast<std::ptrdiff_t>(at), "empty");
    }
    return codes;
}

bool IsVowel(std::string_view code) {
    if (code.empty()) return false;
    switch (code.front()) {
        case 'a': return code != "age1";
        case 'o': return code != "ous1";
        case 'e':
        case 'i':
        case 'u': return true;
        // Of the codes beginning with other letters, only these two exact ones count, so "y1" is
        // not a vowel code.
        default: return code == "y2" || code == "y3";
    }
}

}  // namespace Quendle::SoundManipulation
