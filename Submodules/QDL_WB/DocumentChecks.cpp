/*
 * Checks level and keyboard documents and returns the problems found as lines of text, an empty
 * list meaning that no rule was broken. CheckLevel tests one level word by word and, when a
 * keyboard is given, key by key. CheckWordDocument runs it on each level of a document and adds
 * the rules on level sizes, word lists and sounds; CheckKeyboardDocument tests a keyboard by
 * itself. A broken rule does not end a check, so one run can report many problems; only steps that
 * would index with mismatched data are skipped.
 */
#include "Submodules/QDL_WB/DocumentChecks.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

namespace {
// Prefix for a word's problems, such as: level 3 word 5 "fish": followed by the message. The
// number is the id written in the document, which may differ from the word's position.
std::string Where(const JsonLevel& level, const JsonWord& word) {
    return Engine::Format("level {0} word {1} \"{2}\": ", level.level, word.id, word.word);
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

// The list is built at the first call and lives until the program ends, so the returned reference
// stays valid. Categories are compared with it exactly, including case.
const std::vector<std::string>& SpellingCategories() {
    static const std::vector<std::string> categories{"SV_COM", "SV_RARE", "LV_COM_MID", "LV_COM_ENDW", "LV_COM_SA",
                                                     "LV_RARE", "EV_COM", "EV_RARE", "C_BEG", "CC_BEG",
                                                     "CD_BEG", "C_END", "CC_END", "CD_END"};
    return categories;
}

// For stages 2 to 4 this must agree with ButtonCount in ClapOptionsScript; otherwise a word could
// pass here whose right answer has no button there.
int ClapButtons(int stage) { return stage <= 1 ? 1 : stage == 2 ? 2 : 5; }
int SoundButtons(int stage) { return stage <= 1 ? 3 : 5; }
constexpr int kMostBoxesInARow = 6;       // the sound-box row templates hold 1 to 6 boxes
constexpr int kMostShownSpellings = 4;    // the expansion pop-ups show 2, 3 or 4 spellings

std::vector<std::string> CheckLevel(const JsonLevel& level, int stage, const JsonKeyboard* keyboard) {
    std::vector<std::string> problems;
    // Points into the caller's keyboard instead of copying it. emplace keeps the first entry of a
    // repeated key, with vowels entered before consonants; CheckKeyboardDocument is what reports
    // the repeat.
    std::map<std::string, const JsonKey*> keys;
    if (keyboard) {
        for (const auto& k : keyboard->vowels) keys.emplace(k.key, &k);
        for (const auto& k : keyboard->consonants) keys.emplace(k.key, &k);
    }
    for (std::size_t i = 0; i < level.word_list.size(); ++i) {
        const JsonWord& w = level.word_list[i];
        // Ids count from 0, so the third word of the list must have id 2.
        if (w.id != static_cast<int>(i))
            problems.push_back(Where(level, w) + Engine::Format("id is not its position {0}", static_cast<int>(i)));
        auto groups = Engine::Split(w.sounding, ',');
        // Each comma-separated group is one clap: "12,1" has two groups and needs claps to be 2.
        // The test for less than 1 also refuses a word with no claps.
        if (w.claps < 1 || static_cast<int>(groups.size()) != w.claps)
            problems.push_back(Where(level, w) + Engine::Format("sounding \"{0}\" does not have {1} clap groups",
                                                                w.sounding, w.claps));
        if (w.claps > ClapButtons(stage))
            problems.push_back(Where(level, w) + Engine::Format("{0} claps, stage {1} offers the clap buttons 1 to {2}",
                                                                w.claps, stage, ClapButtons(stage)));
        for (const auto& group : groups) {
            // An empty group, as between two neighbouring commas, would be a clap without sounds.
            if (group.empty() || group.find_first_not_of("1234") != std::string::npos)
                problems.push_back(Where(level, w) + "sounding group \"" + group + "\" is not made of the codes 1 to 4");
            if (stage == 1 && group.find_first_not_of('1') != std::string::npos)
                problems.push_back(Where(level, w) + "stage 1 offers only the Short code, group \"" + group + "\"");
            if (static_cast<int>(group.size()) > SoundButtons(stage))
                problems.push_back(Where(level, w) + Engine::Format("{0} sounds in a clap, stage {1} offers 1 to {2}",
                                                                    static_cast<int>(group.size()), stage, SoundButtons(stage)));
            // A split spelling's end goes in the box two places on, in the same clap's row.
            auto smiles = std::count(group.begin(), group.end(), '3');
            // In "132" the code 3 has a sound after it, and the split spelling's end goes in the
            // box behind that one. In "13" nothing follows, and "313" has two split spellings in
            // one clap; both are reported.
            if (smiles > 1 || (smiles == 1 && group.back() == '3'))
                problems.push_back(Where(level, w) + "split spelling in group \"" + group + "\" has no end box");
            // A split spelling takes one box more than its sounds: "1321" has four sounds and
            // fills five boxes, while "13211" fills all six.
            if (static_cast<int>(group.size() + (smiles > 0 ? 1 : 0)) > kMostBoxesInARow)
                problems.push_back(Where(level, w) + "more sound boxes than a row holds in group \"" + group + "\"");
        }
        std::string codes = w.SoundCodes();
        std::size_t sounds = codes.size();
        // The loop below reads the codes and the expected keys with the same index, so unequal
        // lengths end the work on this word here. The categories must match too, one for each
        // sound.
        if (sounds != w.word_building.size() || sounds != w.categories.size()) {
            problems.push_back(Where(level, w) +
                               Engine::Format("{0} sounds, {1} expected keys and {2} categories do not match",
                                              static_cast<int>(sounds), static_cast<int>(w.word_building.size()),
                                              static_cast<int>(w.categories.size())));
            continue;
        }
        // Without a keyboard only the word's own structure can be tested.
        if (!keyboard) continue;
        for (std::size_t n = 0; n < sounds; ++n) {
            const std::string& k = w.word_building[n];
            auto found = keys.find(k);
            // The lines after this use the key's label, so an unknown key is reported and then
            // left out.
            if (found == keys.end()) {
                problems.push_back(Where(level, w) + "expected key \"" + k + "\" is not on the keyboard");
                continue;
            }
            if (!Contains(level.active_keys, k)) problems.push_back(Where(level, w) + "expected key \"" + k + "\" is not active");
            // The box after a code 3 takes the split spelling's second half: both or neither.
            bool split = found->second->character.find('_') != std::string::npos;
            // Both directions are tested. A key labelled "a_e" needs code 3 at its position, and
            // code 3 needs a label with "_"; any other pairing would leave a second half without a
            // box or a box without its half.
            if (split && codes[n] != '3')
                problems.push_back(Where(level, w) + "the split spelling \"" + k + "\" is not coded 3");
            if (!split && codes[n] == '3')
                problems.push_back(Where(level, w) + "code 3 on \"" + k + "\", which is no split spelling");
        }
    }
    if (keyboard) {
        // The keyboard fill gives a group one slot named after its first active spelling and the
        // next ones in document order: that holds when the active spellings come first.
        std::map<int, std::vector<const JsonKey*>> byGroup;
        // Remembers the groups in the order they first appear, so that problems come out in
        // document order and not sorted by group number.
        std::vector<int> order;
        for (const auto& k : keyboard->consonants) {
            if (!byGroup.count(k.group)) order.push_back(k.group);
            byGroup[k.group].push_back(&k);
        }
        for (int g : order) {
            const auto& group = byGroup[g];
            // The group's first key takes the slot and is counted from the start; each further
            // active key adds one. Three active spellings followed by an inactive one give 1 + 2 =
            // 3, and five active ones give 5, which is over the limit.
            int shown = 1;
            const JsonKey* inactive = nullptr;
            for (std::size_t n = 0; n < group.size(); ++n) {
                bool active = Contains(level.active_keys, group[n]->key);
                if (n > 0 && active) ++shown;
                // Holds the first inactive key of the group. With the order active, inactive,
                // active, the third key is reported and the second is named as the one it should
                // precede.
                if (!active && !inactive) inactive = group[n];
                else if (active && inactive)
                    problems.push_back(Engine::Format("level {0}: consonant group {1} has the active \"{2}\" after the inactive \"{3}\"",
                                                      level.level, g, group[n]->key, inactive->key));
            }
            if (shown > kMostShownSpellings)
                problems.push_back(Engine::Format("level {0}: consonant group {1} shows {2} spellings, a pop-up holds at most {3}",
                                                  level.level, g, shown, kMostShownSpellings));
        }
    }
    return problems;
}

std::vector<std::string> CheckKeyboardDocument(const JsonKeyboard& keyboard) {
    std::vector<std::string> problems;
    // Shared by vowels and consonants, so a key that stands in both lists is reported as well.
    std::set<std::string> seen;
    auto checkKey = [&](const JsonKey& k, bool vowel) {
        std::string where = Engine::Format("{0} key \"{1}\": ", vowel ? "vowel" : "consonant", k.key);
        // The "_" is barred from the key only; the label of a split spelling contains it, and
        // CheckLevel recognises the spelling by that.
        if (k.key.empty() || k.key.find('_') != std::string::npos) problems.push_back(where + "key is empty or holds \"_\"");
        if (!seen.insert(k.key).second) problems.push_back(where + "key is listed twice");
        if (k.character.empty()) problems.push_back(where + "no label");
        if (k.sound.empty()) problems.push_back(where + "no sound");
        if (vowel) {
            // Vowels use groups 1 to 5 and consonants 6 and above, so a group number never belongs
            // to both kinds.
            if (k.group < 1 || k.group > 5) problems.push_back(where + "a vowel's group must be 1 to 5");
            if (k.type != "short" && k.type != "long" && k.type != "extra") problems.push_back(where + "type \"" + k.type + "\"");
            if (k.position != "middle" && k.position != "word" && k.position != "end")
                problems.push_back(where + "position \"" + k.position + "\"");
            if (k.value != "common" && k.value != "rare") problems.push_back(where + "value \"" + k.value + "\"");
        } else if (k.group < 6) {
            problems.push_back(where + "a consonant's group must be 6 or above");
        }
    };
    for (const auto& k : keyboard.vowels) checkKey(k, true);
    for (const auto& k : keyboard.consonants) checkKey(k, false);
    // The consonant keyboard gives each group one slot: a group's keys stand together.
    std::set<int> closed;
    for (std::size_t i = 0; i < keyboard.consonants.size(); ++i) {
        int g = keyboard.consonants[i].group;
        // A group closes as soon as a key of another group follows it. In the order 6, 6, 7, 6 the
        // third key closes 6 and the fourth is reported. Each further key of a closed group gives
        // its own line.
        if (i > 0 && keyboard.consonants[i - 1].group != g) closed.insert(keyboard.consonants[i - 1].group);
        if (closed.count(g)) problems.push_back(Engine::Format("consonant group {0} is split", g));
    }
    return problems;
}

// The levels are judged by the stage in options, not by the one written in the document; a
// difference between the two is itself a problem.
std::vector<std::string> CheckWordDocument(const JsonLevels& document, const JsonKeyboard& keyboard,
                                           const ContentCheckOptions& options) {
    std::vector<std::string> problems;
    if (document.stage != options.stage)
        problems.push_back(Engine::Format("document stage {0}, expected {1}", document.stage, options.stage));
    std::set<std::string> keys;
    for (const auto& k : keyboard.vowels) keys.insert(k.key);
    for (const auto& k : keyboard.consonants) keys.insert(k.key);

    std::map<int, int> seenLevels;
    for (const auto& level : document.levels) ++seenLevels[level.level];
    for (int wanted : options.levels)
        if (seenLevels[wanted] != 1)
            problems.push_back(Engine::Format("level {0} is present {1} times", wanted, seenLevels[wanted]));

    for (const auto& level : document.levels) {
        for (auto& p : CheckLevel(level, options.stage, &keyboard)) problems.push_back(std::move(p));
        // Looks at the whole active list, including keys that no word expects; CheckLevel looks
        // only at the keys its words use.
        for (const auto& k : level.active_keys)
            if (!keys.count(k)) problems.push_back(Engine::Format("level {0}: active key \"{1}\" is not on the keyboard", level.level, k));

        // Starts empty for each level, so the same word may occur in two levels but not twice in
        // one.
        std::set<std::string> words;
        for (const auto& w : level.word_list) {
            std::string where = Where(level, w);
            if (w.word.empty()) problems.push_back(where + "no word");
            if (!words.insert(w.word).second) problems.push_back(where + "the word is listed twice (records are found by it)");
            if (w.image_file.empty()) problems.push_back(where + "no picture");
            for (const auto& c : w.categories)
                if (!Contains(SpellingCategories(), c)) problems.push_back(where + "category \"" + c + "\"");
        }

        // Level sizes of the level end: consecutive runs of one sound on stage 2.
        if (options.stage == 2) {
            // Level 1 reads entry 0. For a level outside the list the pointer is null, and the
            // comparisons with the level's own sounds are left out while the run checks still
            // apply.
            const auto* sounds = level.level >= 1 && level.level <= static_cast<int>(options.soundsOfLevel.size())
                                     ? &options.soundsOfLevel[level.level - 1]
                                     : nullptr;
            // Neighbouring words with the same sound form one run with its length. Twelve words of
            // "sh" and then twelve of "ch" give two runs of 12.
            std::vector<std::pair<std::string, int>> runs;
            for (const auto& w : level.word_list) {
                if (runs.empty() || runs.back().first != w.sound_type) runs.emplace_back(w.sound_type, 0);
                ++runs.back().second;
            }
            std::set<std::string> runSounds;
            for (const auto& [sound, count] : runs) {
                // A sound that comes back after another one starts a second run, and its failed
                // insert shows that its words are apart. The length test applies to each run
                // separately, so the pieces are usually reported for their size too.
                if (!runSounds.insert(sound).second)
                    problems.push_back(Engine::Format("level {0}: the words of sound \"{1}\" are not together", level.level, sound));
                if (count != 12)
                    problems.push_back(Engine::Format("level {0}: sound \"{1}\" has {2} words, the level end expects 12",
                                                      level.level, sound, count));
                if (sounds && !Contains(*sounds, sound))
                    problems.push_back(Engine::Format("level {0}: sound \"{1}\" is not one of the level's sounds", level.level, sound));
            }
            // The opposite direction: a sound promised for the level must have a run of its own.
            if (sounds)
                for (const auto& s : *sounds)
                    if (!runSounds.count(s))
                        problems.push_back(Engine::Format("level {0}: sound \"{1}\" has no words", level.level, s));
        } else {
            // Stage 1 needs 12 words; the other stages that reach this branch need 20.
            int expected = options.stage == 1 ? 12 : 20;
            if (static_cast<int>(level.word_list.size()) != expected)
                problems.push_back(Engine::Format("level {0} has {1} words, the level end expects {2}", level.level,
                                                  static_cast<int>(level.word_list.size()), expected));
            // The attempt runs over the whole level only when every word has one sound.
            for (const auto& w : level.word_list)
                if (w.sound_type != level.word_list.front().sound_type) {
                    // One line is enough for the level, so the loop stops at the first word that
                    // differs from the front one. With an empty list the loop body does not run
                    // and front() is not called.
                    problems.push_back(Engine::Format("level {0}: words of different sounds", level.level));
                    break;
                }
        }
    }
    return problems;
}

}  // namespace Quendle::WordBuilder
