// The links of the hub's online videos: per stage and level an intro ("s{stage}l{level}a")
// and an outro ("s{stage}l{level}b"), 11, 14, 20 and 23 levels on stages 1 to 4, and the
// stage-1 introduction ("s1_intro"). They are settings: every link has a placeholder default
// under a reserved host, and the program's settings file replaces any of them by name.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace Quendle::Container {

class VideoLinks {
public:
    // The default host of the placeholder links; a deployment sets the real links.
    static constexpr const char* kPlaceholderBase = "https://videos.quendle.example/";

    // The process-wide table, with the defaults until settings replace them.
    static VideoLinks& Instance();
    static void Reset();  // back to the defaults (tests)

    // The link of a name ("s2l14a", "s4l23b", "s1_intro"); "" for a name not in the table.
    std::string Link(const std::string& name) const;
    // Replaces the links named in `links`; names not in the table are ignored with a warning.
    void Apply(const std::map<std::string, std::string>& links);

    // [stage - 1][level - 1]: the intro links or the outro links of every level.
    std::vector<std::vector<std::string>> LevelIntros() const;
    std::vector<std::vector<std::string>> LevelOutros() const;
    std::string Stage1Intro() const { return Link("s1_intro"); }

    // Every name of the table, in stage and level order (intros, outros, then "s1_intro").
    static std::vector<std::string> Names();

private:
    VideoLinks();
    std::vector<std::vector<std::string>> Rows(char kind) const;
    std::map<std::string, std::string> links_;
};

}  // namespace Quendle::Container
