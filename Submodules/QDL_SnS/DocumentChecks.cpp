/*
 * Compares a stage's questions with its answers and with the levels the caller expects, and
 * gathers every problem as a line of text instead of stopping at the first. The answers are read
 * first, because their codes form the set that each question's codes are looked up in. The
 * question entries are then counted by level and sound and matched against the options. An empty
 * result means that no rule was broken.
 */
#include "Submodules/QDL_SnS/DocumentChecks.h"

#include <algorithm>
#include <set>

#include "engine/core/Text.h"

namespace Quendle::SoundsAndSymbols {

const std::vector<std::string>& QuestionCategories() {
    static const std::vector<std::string> categories{"SV_COM", "SV_RARE", "LV_COM_MID", "LV_COM_ENDW",
                                                     "LV_COM_SA", "LV_RARE", "EV_COM", "EV_RARE",
                                                     "C_CONS", "CC_CONS", "CD_CONS"};
    return categories;
}

std::vector<std::string> CheckDocuments(const JsonStageQuestions& questions, const JsonStageAnswers& answers,
                                        const ContentCheckOptions& options) {
    std::vector<std::string> problems;
    // A wrong stage number is reported but does not end the checks; the later rules follow
    // options.stage, not the number in either document.
    if (questions.stage != options.stage)
        problems.push_back(Engine::Format("questions document of stage {0}, expected {1}", questions.stage, options.stage));
    if (answers.stage != options.stage)
        problems.push_back(Engine::Format("answers document of stage {0}, expected {1}", answers.stage, options.stage));

    std::set<std::string> codes;
    for (const auto& k : answers.keys) {
        std::string where = "key \"" + k.key + "\": ";
        if (k.key.empty() || k.key.find('_') != std::string::npos) problems.push_back(where + "empty or holds \"_\"");
        // A code enters the set even when its key breaks other rules, so questions that use it are
        // not reported a second time as using an unknown code.
        if (!codes.insert(k.key).second) problems.push_back(where + "listed twice");
        if (k.character.empty()) problems.push_back(where + "no letters");
        if (k.sound.empty()) problems.push_back(where + "no sound");
        if (k.group < 1) problems.push_back(where + "no colour group");
        // Groups up to 5 are treated as vowels. A group of 0 passes this test as well, so such a
        // key with an empty type gets both this message and the one about the colour group.
        if (k.group <= 5 && k.type != "short" && k.type != "long" && k.type != "extra")
            problems.push_back(where + "a vowel's type must be short, long or extra");
    }

    auto entryName = [](const JsonLevelQuestions& e) {
        return e.sound_type.empty() ? Engine::Format("level {0}", e.level)
                                    : Engine::Format("level {0} sound \"{1}\"", e.level, e.sound_type);
    };
    // A multiset keeps repeated entries, so the counts below can tell a missing entry (0) from a
    // doubled one (2 or more).
    std::multiset<std::pair<int, std::string>> entries;
    for (const auto& entry : questions.levels) {
        // Outside stage 2 the sound is blanked so that entries are counted by level alone: two
        // entries of level 4 with different sounds both become (4, "") and are reported as 2
        // entries, expected 1.
        entries.emplace(entry.level, options.stage == 2 ? entry.sound_type : std::string());
        std::string where = entryName(entry) + ": ";
        if (entry.questions.empty()) problems.push_back(where + "no questions");
        // Ids need to be unique only within one entry, so the set starts afresh for each.
        std::set<int> ids;
        for (const auto& q : entry.questions) {
            std::string at = where + Engine::Format("question {0}: ", q.id);
            if (!ids.insert(q.id).second) problems.push_back(at + "id listed twice");
            if (q.answer_code.empty()) problems.push_back(at + "no answer code");
            for (const auto& c : q.answer_code)
                if (!codes.count(c)) problems.push_back(at + "code \"" + c + "\" is not in the answers document");
            const auto& known = QuestionCategories();
            if (std::find(known.begin(), known.end(), q.category) == known.end())
                problems.push_back(at + "category \"" + q.category + "\"");
        }
    }
    for (int level : options.levels) {
        if (options.stage != 2) {
            auto n = entries.count({level, ""});
            if (n != 1) problems.push_back(Engine::Format("level {0} has {1} entries, expected 1", level, static_cast<int>(n)));
            continue;
        }
        // Levels count from 1 and the lists from 0. With 14 lists, level 15 is reported here and
        // skipped, which keeps the index below in range.
        if (level < 1 || level > static_cast<int>(options.soundsOfLevel.size())) {
            problems.push_back(Engine::Format("level {0} has no sound list", level));
            continue;
        }
        for (const auto& sound : options.soundsOfLevel[level - 1]) {
            auto n = entries.count({level, sound});
            if (n != 1)
                problems.push_back(Engine::Format("level {0} sound \"{1}\" has {2} entries, expected 1", level, sound,
                                                  static_cast<int>(n)));
        }
    }
    // The loop above finds sounds without an entry; this one finds the reverse, entries whose
    // sound the level does not list. Entries of levels outside the lists are passed over, and a
    // doubled entry is reported twice.
    if (options.stage == 2)
        for (const auto& [level, sound] : entries)
            if (level >= 1 && level <= static_cast<int>(options.soundsOfLevel.size())) {
                const auto& list = options.soundsOfLevel[level - 1];
                if (std::find(list.begin(), list.end(), sound) == list.end())
                    problems.push_back(Engine::Format("level {0} sound \"{1}\" is not one of the level's sounds", level, sound));
            }
    return problems;
}

}  // namespace Quendle::SoundsAndSymbols
