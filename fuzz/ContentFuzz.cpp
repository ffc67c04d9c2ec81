// The games' content documents as the games read them: each game's reader takes a document
// (or the pair or trio a level needs), binds it, checks it and selects a level from it, and
// the content checks run over what was bound. Handwriting's letter strokes are read into
// traceable shapes. A document is read or refused; nothing else may happen, and what a reader
// hands to play holds what play indexes by.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Submodules/QDL_HW/LetterShapes.h"
#include "Submodules/QDL_MM/JSONReader.h"
#include "Submodules/QDL_SM/JSONReader.h"
#include "Submodules/QDL_SnS/DocumentChecks.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_WB/DocumentChecks.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "engine/assets/AssetStore.h"
#include "engine/json/Json.h"
#include "engine/store/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {

using QuendleFuzz::Require;
namespace HW = Quendle::HandWriting;
namespace WB = Quendle::WordBuilder;
namespace SnS = Quendle::SoundsAndSymbols;
namespace SM = Quendle::SoundManipulation;
namespace MM = Quendle::MegaMatch;

// The documents of one input: its text split at NUL bytes.
std::vector<std::string> Parts(std::string_view text, std::size_t count) {
    // Makes at most count - 1 cuts, so the last part keeps any NUL bytes that remain: with count
    // 2, "a", NUL, "b", NUL, "c" gives "a" and then "b", NUL, "c" as one document.
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        auto nul = text.find('\0');
        if (nul == std::string_view::npos) break;
        parts.emplace_back(text.substr(0, nul));
        text.remove_prefix(nul + 1);
    }
    parts.emplace_back(text);
    // Pads with empty strings when the input held too few NULs, so callers may index every
    // document they asked for without checking. With count 3, a text without a NUL gives that text
    // and two empty ones.
    parts.resize(count);
    return parts;
}

// Numbers levels from 1, as the readers do: Levels(3) is 1, 2, 3, and a count of 0 gives an empty
// list.
std::vector<int> Levels(int count) {
    std::vector<int> levels;
    for (int l = 1; l <= count; ++l) levels.push_back(l);
    return levels;
}

// Text that yields no shapes passes, as the loop then has nothing to check. For each shape that is
// returned, the map key must agree with the letter stored inside it.
void Strokes(std::string_view text) {
    for (const auto& [letter, shape] : HW::ReadShapes(text)) {
        Require(letter == shape.letter && !shape.steps.empty() && !shape.strokes.empty(), "a shape has its steps");
        for (const auto& step : shape.steps) {
            Require(!step.path.empty(), "every step has a path to trace");
            Require(std::isfinite(step.checkpoint.x) && std::isfinite(step.checkpoint.y), "checkpoints are points");
        }
    }
}

void WordBuilder(int stage, int level, std::string_view text) {
    auto docs = Parts(text, 2);
    // The reader is used through static calls and holds its state between them, so it is reset
    // first; otherwise a level selected for an earlier input could decide the result of this one.
    WB::JSONReader::ResetForTests();
    WB::JSONReader::SetStage(stage);
    WB::JSONReader::SetCurLevel(level);
    WB::JSONReader::SetJsonFileWords(docs[0]);
    if (WB::JSONReader::SelectLevel()) {
        Require(WB::JSONReader::ReadError().empty(), "a selected level has no read error");
        // SetSubLevel moves the reader's own position and CurrentWord reads from there, so each
        // index has to be set before its word is asked for.
        for (int i = 0; i < WB::JSONReader::NumSubLevels(); ++i) {
            WB::JSONReader::SetSubLevel(i);
            Require(WB::JSONReader::CurrentWord() != nullptr, "every word of a selected level can be played");
            (void)WB::JSONReader::GetWordSound();
        }
        (void)WB::JSONReader::NumCompleteInLevel();
    }
    // Runs whether or not a level was selected, so a keyboard document is still exercised beside a
    // words document that was refused.
    WB::JSONReader::SetJsonFileKeyboard(docs[1]);
    if (WB::JSONReader::ParseKeyboard()) {
        (void)WB::JSONReader::GetGroupAndCharConsonants();
        (void)WB::JSONReader::GetKeyAndGroupConsonants();
    }
    // Binds both texts again as plain records, because the content checks take whole documents and
    // not the reader's selected level. The cross-check needs both; the keyboard check needs only
    // its own.
    auto words = Engine::Json::FromJson<WB::JsonLevels>(docs[0]);
    auto keyboard = Engine::Json::FromJson<WB::JsonKeyboard>(docs[1]);
    if (keyboard) (void)WB::CheckKeyboardDocument(*keyboard);
    if (words && keyboard) {
        WB::ContentCheckOptions options;
        options.stage = stage;
        options.levels = Levels(3);
        options.soundsOfLevel = {{"ee", "oo"}, {"ai"}};
        (void)WB::CheckWordDocument(*words, *keyboard, options);
    }
}

void SoundsAndSymbols(int stage, int level, std::string_view text) {
    auto docs = Parts(text, 2);
    SnS::JSONReader::ResetForTests();
    SnS::JSONReader::SetJsonFileQuestions(docs[0]);
    SnS::JSONReader::SetJsonFileAnswers(docs[1]);
    // Only stage 2 is asked for by sound; the other stages pass no sound at all.
    const std::optional<std::string> sound = stage == 2 ? std::optional<std::string>("ee") : std::nullopt;
    if (SnS::JSONReader::ReadInJSONQuestions(stage, level, sound)) Require(!SnS::JSONReader::Questions().empty(), "a read level has questions");
    SnS::JSONReader::ReadInSoundsInLevel(stage, level);
    if (SnS::JSONReader::ReadInJSONAnswers(stage, level))
        for (const auto& q : SnS::JSONReader::Questions())
            for (const auto& code : q.answer_code) (void)SnS::JSONReader::GetSoundString(code);
    // Independent of the reads above: documents from which no level could be selected still reach
    // the content checks, provided both bind.
    auto questions = Engine::Json::FromJson<SnS::JsonStageQuestions>(docs[0]);
    auto answers = Engine::Json::FromJson<SnS::JsonStageAnswers>(docs[1]);
    if (questions && answers) {
        SnS::ContentCheckOptions options;
        options.stage = stage;
        options.levels = Levels(3);
        options.soundsOfLevel = {{"ee", "oo"}, {"ai"}};
        (void)SnS::CheckDocuments(*questions, *answers, options);
    }
}

void SoundManipulation(int stage, int level, std::string_view text) {
    // The order within the input is sounds, questions, words.
    auto docs = Parts(text, 3);
    SM::JSONReader::Reset();
    SM::JSONReader::SetJsonFileSounds({"sounds", docs[0]});
    SM::JSONReader::SetJsonFileQuestions({"questions", docs[1]});
    // Loads words for every stage up to the chosen one, each time from the same text under another
    // name: stage 3 reads it as words1, words2 and words3.
    for (int s = 1; s <= stage; ++s) {
        SM::JSONReader::SetJsonFileWords({"words" + std::to_string(s), docs[2]});
        (void)SM::JSONReader::ReadInJSONWords(s);
    }
    (void)SM::JSONReader::ReadInJSONSounds(stage, level);
    (void)SM::JSONReader::ReadInSoundsInLevel(stage, level);
    const std::optional<std::string> sound = stage == 2 ? std::optional<std::string>("ee") : std::nullopt;
    if (SM::JSONReader::ReadInJSONQuestions(stage, level, sound)) {
        (void)SM::JSONReader::DropUnplayableQuestions();
        // Holds only after the drop above, which has to come first: a question may name a word
        // that the words document lacks.
        for (const auto& q : SM::JSONReader::Questions())
            Require(SM::JSONReader::GetWord(q) != nullptr, "every question left to play has its word");
    }
}

void MegaMatch(int stage, int activity, int level, std::string_view text) {
    MM::JSONReader::Reset();
    MM::JSONReader::SetJsonFile({"stage", std::string(text)});
    // Thresholds and question sets are asked for only once the document has been read.
    if (!MM::JSONReader::ReadInJSON()) return;
    (void)MM::JSONReader::ScoreThresholds();
    if (auto set = MM::JSONReader::GetQuestionSet(stage, activity, level, stage == 2 ? "ee" : "")) {
        for (const auto& q : set->questions) (void)q;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuendleFuzz::QuietLog();
    return 0;
}

// Byte 0 picks the reader, byte 1 the stage (bits 0-1), Mega Match's activity (bit 2) and the
// level (bits 3-7); the rest is the document, or the documents split at NUL bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The remainder of byte 0 divided by 5 selects the case, so 7 picks case 2 and every byte
    // value reaches a reader.
    auto [which, rest] = QuendleFuzz::Choose(data, size, 5);
    // An input of one byte or none leaves p at 0, which means stage 1, activity 1, level 1 and an
    // empty document.
    unsigned char p = rest.empty() ? 0 : static_cast<unsigned char>(rest[0]);
    if (!rest.empty()) rest.remove_prefix(1);
    // The ranges are stage 1 to 4, activity 1 to 2 and level 1 to 32. For p = 78 (binary
    // 01001110), the low bits 10 give stage 3, bit 2 gives activity 2, and 78 >> 3 = 9 gives level
    // 10.
    const int stage = 1 + (p & 3);
    const int activity = 1 + ((p >> 2) & 1);
    const int level = 1 + (p >> 3);
    switch (which) {
        case 0: Strokes(rest); break;
        case 1: WordBuilder(stage, level, rest); break;
        case 2: SoundsAndSymbols(stage, level, rest); break;
        case 3: SoundManipulation(stage, level, rest); break;
        case 4: MegaMatch(stage, activity, level, rest); break;
    }
    // What the readers started or set: clip loads of the vocabulary, completion flags.
    Engine::Assets::Store::Instance().Reset();
    // Cleared after each input so that a failure can be reproduced from its own input alone.
    Engine::Store::Preferences::ResetInstance();
    return 0;
}
