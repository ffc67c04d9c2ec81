/*
 * Turns the raw text of a stage's two documents into the questions, code pool and vocabulary that
 * the play reads, all held in one process-wide state. The texts must be set before the read
 * methods run, and each read parses its text again. Both documents go through the same parser,
 * which also rejects one that belongs to another stage. When a read of questions or answers fails,
 * the reason is logged and kept, and the old results are cleared.
 */
#include "Submodules/QDL_SnS/JSONReader.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::SoundsAndSymbols {

namespace {
struct ReaderState {
    std::optional<std::string> jsonFileQuestions;
    std::vector<JsonQuestion> questions;
    std::vector<std::string> soundsInLevel;
    std::optional<std::string> jsonFileAnswers;
    std::vector<JsonAnswer> keys;
    std::vector<std::string> activeSounds;
    std::string questionsError;
    std::string answersError;
};

// Created on first use. The accessors return references into this object, so what they refer to
// changes with the next read or reset.
ReaderState& S() {
    static ReaderState state;
    return state;
}

// The error is written only on failure, when the text is absent, cannot be parsed or names another
// stage; on success the caller's string stays as it was.
template <typename Document>
std::optional<Document> Parse(const std::optional<std::string>& text, const char* what, int stage, std::string& error) {
    if (!text) {
        error = Engine::Format("No {0} document for stage {1}", what, stage);
        return std::nullopt;
    }
    auto parsed = Engine::Json::FromJson<Document>(*text);
    if (!parsed) {
        error = Engine::Format("The {0} document of stage {1} cannot be read: {2}", what, stage, parsed.Error());
        return std::nullopt;
    }
    if (parsed->stage != stage) {
        error = Engine::Format("The {0} document is of stage {1}, not of stage {2}", what, parsed->stage, stage);
        return std::nullopt;
    }
    return std::move(*parsed);
}

// No play: the questions of an earlier level must not stand in for this one.
bool NoQuestions(std::string why) {
    auto& s = S();
    // Logging comes before the move, which would leave the text unusable. The result is always
    // false, so callers can return this call directly.
    Engine::Log::Error(why);
    s.questionsError = std::move(why);
    s.questions.clear();
    s.activeSounds.clear();
    return false;
}
}  // namespace

const std::optional<std::string>& JSONReader::JsonFileQuestions() { return S().jsonFileQuestions; }
void JSONReader::SetJsonFileQuestions(std::optional<std::string> text) { S().jsonFileQuestions = std::move(text); }
const std::optional<std::string>& JSONReader::JsonFileAnswers() { return S().jsonFileAnswers; }
void JSONReader::SetJsonFileAnswers(std::optional<std::string> text) { S().jsonFileAnswers = std::move(text); }
const std::vector<JsonQuestion>& JSONReader::Questions() { return S().questions; }
const std::vector<std::string>& JSONReader::SoundsInLevel() { return S().soundsInLevel; }
const std::vector<JsonAnswer>& JSONReader::Keys() { return S().keys; }
const std::vector<std::string>& JSONReader::ActiveSounds() { return S().activeSounds; }
const std::string& JSONReader::QuestionsError() { return S().questionsError; }
const std::string& JSONReader::AnswersError() { return S().answersError; }

bool JSONReader::ReadInJSONQuestions(int stage, int level, const std::optional<std::string>& sound) {
    auto& s = S();
    s.questionsError.clear();
    s.activeSounds.clear();
    std::string error;
    auto document = Parse<JsonStageQuestions>(s.jsonFileQuestions, "questions", stage, error);
    if (!document) return NoQuestions(error);

    bool found = false;
    // The pool is built aside and stored only at the end, so no failing path leaves a half-filled
    // one behind.
    std::vector<std::string> pool;
    for (auto& entry : document->levels) {
        if (entry.level != level) continue;
        // On stage 2 a call without a sound matches no entry and so ends in the error below.
        if (stage == 2 && (!sound || entry.sound_type != *sound)) continue;
        // Outside stage 2 every entry of the level feeds the pool; the last gives the questions.
        for (const auto& q : entry.questions)
            for (const auto& code : q.answer_code) pool.push_back(code);
        // The move must follow the loop that copies the codes, as it empties the entry. Repeats
        // stay in the pool: a code that answers three questions is in it three times.
        s.questions = std::move(entry.questions);
        found = true;
    }
    if (!found) {
        if (stage == 2)
            return NoQuestions(Engine::Format("The questions of stage 2 have no level {0} with the sound \"{1}\"", level,
                                              sound.value_or("")));
        return NoQuestions(Engine::Format("The questions of stage {0} have no level {1}", stage, level));
    }
    // An entry that exists but is empty counts as a failure too. Outside stage 2 this judges the
    // last matching entry, even if an earlier one had questions.
    if (s.questions.empty())
        return NoQuestions(Engine::Format("Level {0} of stage {1} has no questions", level, stage));
    s.activeSounds = std::move(pool);
    return true;
}

// Lists the sounds in document order, repeats included. A failure is logged and leaves the list
// empty, but does not touch questionsError.
void JSONReader::ReadInSoundsInLevel(int stage, int level) {
    auto& s = S();
    s.soundsInLevel.clear();
    std::string error;
    auto document = Parse<JsonStageQuestions>(s.jsonFileQuestions, "questions", stage, error);
    if (!document) {
        Engine::Log::Error(error);
        return;
    }
    for (const auto& entry : document->levels)
        if (entry.level == level) s.soundsInLevel.push_back(entry.sound_type);
}

// The level is not used, since the vocabulary covers the whole stage.
bool JSONReader::ReadInJSONAnswers(int stage, int /*level*/) {
    auto& s = S();
    s.answersError.clear();
    std::string error;
    auto document = Parse<JsonStageAnswers>(s.jsonFileAnswers, "answers", stage, error);
    if (!document) {
        // The codes of another stage must not stand in for this one's.
        Engine::Log::Error(error);
        s.answersError = std::move(error);
        s.keys.clear();
        return false;
    }
    auto& store = Engine::Assets::Store::Instance();
    // Clips are requested while the document still owns its keys; the move on the next line
    // empties it.
    for (const auto& key : document->keys) store.LoadAudio(key.sound);
    s.keys = std::move(document->keys);
    return true;
}

// The first match wins if a code is listed twice. The pointer leads into the stored keys, so it
// must not be kept across another read of the answers or a reset.
const JsonAnswer* JSONReader::GetKeyFromCode(const std::string& code) {
    for (const auto& key : S().keys)
        if (key.key == code) return &key;
    return nullptr;
}

// No value means an unknown code, while a known code without a clip gives an empty string;
// BubbleScript tests for both before playing.
std::optional<std::string> JSONReader::GetSoundString(const std::string& code) {
    const JsonAnswer* key = GetKeyFromCode(code);
    if (!key) return std::nullopt;
    return key->sound;
}

// Replaces the whole state, including the document texts, so they must be set again before the
// next read.
void JSONReader::ResetForTests() { S() = ReaderState{}; }

}  // namespace Quendle::SoundsAndSymbols
