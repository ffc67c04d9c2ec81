/*
 * Keeps one table from video name to link. The constructor fills it with a default for each entry
 * of Names, Apply then overwrites links by name, and Rows reads them back as one list per stage.
 * Names and Rows build their keys with the same helper and the same level counts, so a lookup from
 * Rows finds its entry.
 */
#include "_PROJECT/VideoLinks.h"

#include "_PROJECT/SceneTable.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace Quendle::Container {

namespace {
// Stage 2, level 14 and kind 'a' give "s2l14a".
std::string LevelLinkName(int stage, int level, char kind) {
    return Engine::Format("s{0}l{1}", stage, level) + kind;
}
}  // namespace

VideoLinks::VideoLinks() {
    for (const auto& name : Names()) links_[name] = kPlaceholderBase + name;
}

VideoLinks& VideoLinks::Instance() {
    static VideoLinks table;
    return table;
}

// Assigns into the existing object, so references taken from Instance stay valid and see the
// defaults again.
void VideoLinks::Reset() { Instance() = VideoLinks(); }

std::vector<std::string> VideoLinks::Names() {
    std::vector<std::string> names;
    for (char kind : {'a', 'b'})
        for (int stage = 1; stage <= 4; ++stage)
            for (int level = 1; level <= LevelCount(stage); ++level) names.push_back(LevelLinkName(stage, level, kind));
    names.push_back("s1_intro");
    return names;
}

std::string VideoLinks::Link(const std::string& name) const {
    auto it = links_.find(name);
    return it == links_.end() ? std::string() : it->second;
}

// Names absent from `links` keep their current link, so successive calls add up instead of
// starting again from the defaults. An unknown name is skipped and the rest still apply.
void VideoLinks::Apply(const std::map<std::string, std::string>& links) {
    for (const auto& [name, link] : links) {
        auto it = links_.find(name);
        if (it == links_.end()) {
            Engine::Log::Warning("The settings name an unknown video link: " + name);
            continue;
        }
        it->second = link;
    }
}

std::vector<std::vector<std::string>> VideoLinks::Rows(char kind) const {
    // Four rows are made up front, so stage 1 fills index 0 and stage 4 index 3.
    std::vector<std::vector<std::string>> rows(4);
    for (int stage = 1; stage <= 4; ++stage)
        for (int level = 1; level <= LevelCount(stage); ++level)
            rows[static_cast<std::size_t>(stage - 1)].push_back(Link(LevelLinkName(stage, level, kind)));
    return rows;
}

std::vector<std::vector<std::string>> VideoLinks::LevelIntros() const { return Rows('a'); }
std::vector<std::vector<std::string>> VideoLinks::LevelOutros() const { return Rows('b'); }

}  // namespace Quendle::Container
