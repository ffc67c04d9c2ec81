/*
 * Holds the text of one level document and the stage parsed from it, and answers lookups from the
 * parsed copy. SetJsonFile only stores the text, so ReadInJSON must follow it before the lookups
 * see the new levels. A lookup goes from stage, activity and level to a 1-based position, then to
 * the entry there, then to a copied question list; a failure at any step is handed back as a
 * result with its message.
 */
#include "Submodules/QDL_MM/JSONReader.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::MegaMatch {

namespace {
struct ReaderState {
    Engine::Assets::TextAsset jsonFile;
    JSONStage stage;
};
// Built on the first call, so it does not depend on the order in which other statics are set up.
ReaderState& State() {
    static ReaderState state;
    return state;
}
}  // namespace

const Engine::Assets::TextAsset& JSONReader::JsonFile() { return State().jsonFile; }
void JSONReader::SetJsonFile(Engine::Assets::TextAsset document) { State().jsonFile = std::move(document); }
const JSONStage& JSONReader::Stage() { return State().stage; }

bool JSONReader::ReadInJSON() {
    auto& s = State();
    auto document = Engine::Json::FromJson<JSONStage>(s.jsonFile.text);
    if (!document) {
        // Drops the levels of an earlier document, which lookups would otherwise go on using after
        // a failed read.
        s.stage = JSONStage{};
        Engine::Log::Error("The Mega Match document " + s.jsonFile.key + " could not be read: " + document.Error());
        return false;
    }
    s.stage = std::move(*document);
    return true;
}

int JSONReader::LevelEntryPosition(int stage, int activity, int level) {
    // Level 5 gives position 1; level 4 gives 0, which GetLevelEntry refuses.
    return stage == 1 && activity == 2 ? level - 4 : level;
}

Engine::Result<const JSONLevel*> JSONReader::GetLevelEntry(int position) {
    const auto& levels = State().stage.levels;
    // Zero has to stop here: it would pass the size check below and then index before the first
    // entry.
    if (position <= 0) return Engine::Fail("Should not be able to access this game/activity combination on this level");
    if (static_cast<std::size_t>(position) > levels.size())
        return Engine::Fail(Engine::Format("The document has no level entry at position {0} (it has {1})", position,
                                           static_cast<int>(levels.size())));
    // Points into the shared stage, so it holds only until the next ReadInJSON or Reset.
    return &levels[position - 1];
}

Engine::Result<QuestionSet> JSONReader::GetQuestionSet(int stage, int activity, int level, std::string_view sound) {
    return GetQuestionSetAt(LevelEntryPosition(stage, activity, level), sound);
}

Engine::Result<QuestionSet> JSONReader::GetQuestionSetAt(int position, std::string_view sound) {
    auto entry = GetLevelEntry(position);
    if (!entry) return Engine::Fail(entry.Error());
    const JSONLevel& found = **entry;

    QuestionSet set;
    set.position = position;
    set.level = found;
    auto data = found.GetData();
    if (std::holds_alternative<std::monostate>(data)) return Engine::Fail("There was an error in loading questions.");
    if (auto* sets = std::get_if<const std::vector<JSONSoundStage2>*>(&data)) {
        const JSONSoundStage2* match = nullptr;
        for (const auto& candidate : **sets)
            if (candidate.sound == sound) {
                match = &candidate;
                break;
            }
        if (!match)
            return Engine::Fail(Engine::Format("The level entry at position {0} has no question set for the sound {1}",
                                               position, sound));
        // A match without questions leaves the list empty, which the check at the end turns into a
        // failure.
        if (match->questions) set.questions = *match->questions;
    } else {
        set.questions = *std::get<const std::vector<JSONQuestion>*>(data);
    }
    if (set.questions.empty()) return Engine::Fail("There was an error in loading questions.");
    return set;
}

std::vector<double> JSONReader::ScoreThresholds() {
    std::vector<double> out;
    for (const auto& t : State().stage.score_thresholds) {
        if (out.size() == 3) break;
        out.push_back(t.threshold);
    }
    return out;
}

void JSONReader::Reset() { State() = ReaderState{}; }

}  // namespace Quendle::MegaMatch
