// A restless child at a word: seeded taps, double taps, holds, drags and swipes on the clap,
// count and code buttons, the keys, the sound boxes, the vowel tabs, the picture, the help film
// and anywhere, also while Zov speaks, for a bounded stretch of virtual time on each word; then
// the word is played to its end by its right answers. The level must still finish, each word be
// recorded once with the clapping and counting mistakes the child made, no key copy be left
// behind, and something be there to press whenever nothing speaks for more than a few seconds.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>

#include "Submodules/QDL_WB/ClapOptionsScript.h"
#include "Submodules/QDL_WB/KeyExtras.h"
#include "Submodules/QDL_WB/SoundCodingScript.h"
#include "Submodules/QDL_WB/SoundOptionsScript.h"
#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "engine/ui/Monkey.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;

namespace {

class MonkeyTest : public PlayTest {
protected:
    MonkeyTest() { UseSunshineLevel(); }

    static std::vector<Engine::Vector2> Spots() {
        std::vector<Engine::Vector2> spots;
        Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
            const auto& name = o.name();
            if (o.activeInHierarchy() && (name.rfind("Key_", 0) == 0 || name.rfind("SubKey_", 0) == 0 ||
                                          name.rfind("ExpansionKey_", 0) == 0 || name.rfind("SoundBox_", 0) == 0))
                spots.push_back(Engine::Ui::ScreenCenter(o));
            return true;
        }, false);
        return spots;
    }
    static std::vector<std::string> Buttons() {
        std::vector<std::string> names{"HelpButton", "WordImage", "ShortTab", "LongTab", "ExtraTab", "ClapButton_1", "ClapButton_2"};
        for (int n = 1; n <= 5; ++n) names.push_back(Engine::Format("SoundButton_{0}", n));
        for (int n = 1; n <= 4; ++n) names.push_back(Engine::Format("SoundCode_{0}", n));
        return names;
    }
    // Something can be pressed to go on: an activity button, or the keys.
    static bool SomethingToPress() {
        for (const auto& name : Buttons())
            if (name.find("Button_") != std::string::npos || name.rfind("SoundCode_", 0) == 0)
                if (Interactable(name)) return true;
        return KeysFree();
    }
    bool Quiet() const {
        auto* d = Driver();
        return !ZovSpeaks() && !(d && d->tutorialPlaying);
    }

    // The clap and count presses the play takes, judged against the word: per word, the
    // wrong claps, and the wrong counts per clap.
    struct Made {
        int claps = 0;
        std::map<int, int> counts;
    };
    std::map<std::string, Made> made_;
    std::vector<Engine::Ref<Engine::GameObject>> hooked_;
    void Hook() {
        const JsonWord* word = JSONReader::CurrentWord();
        if (!word) return;
        for (int n = 1; n <= 5; ++n)
            for (const char* kind : {"ClapButton_{0}", "SoundButton_{0}"}) {
                auto* o = Engine::GameObject::Find(Engine::Format(kind, n));
                auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
                if (!b || std::any_of(hooked_.begin(), hooked_.end(), [o](const auto& r) { return r.Get() == o; })) continue;
                hooked_.emplace_back(o);
                const bool clap = std::string(kind).rfind("Clap", 0) == 0;
                const std::string name = word->word;
                const int claps = word->claps;
                const auto sounding = Engine::Split(word->sounding, ',');
                b->onClick.AddListener([this, n, clap, name, claps, sounding] {
                    if (clap) {
                        made_[name].claps += n != claps;
                        return;
                    }
                    auto* counting = Engine::FindObjectOfType<SoundOptionsScript>();
                    const int at = counting ? counting->clapNum : 0;
                    if (at >= 1 && at <= static_cast<int>(sounding.size()))
                        made_[name].counts[at] += n != static_cast<int>(sounding[static_cast<std::size_t>(at - 1)].size());
                });
            }
    }

    // The word played on from wherever it is, by its right answers, up to its finish.
    void FinishWord() {
        const JsonWord* word = JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        const auto sounding = Engine::Split(word->sounding, ',');
        for (int guard = 0; guard < 60 && !(Bars() && Bars()->finishedAnimationStarted); ++guard) {
            // A help film the child started plays to its end first.
            ASSERT_TRUE(Player().RunUntil([] { return Driver() && !Driver()->tutorialPlaying; }, 120));
            ASSERT_TRUE(Player().RunUntil([] {
                return Engine::FindObjectOfType<ClapOptionsScript>() || Engine::FindObjectOfType<SoundOptionsScript>() ||
                       Engine::FindObjectOfType<SoundCodingScript>() || Engine::FindObjectOfType<ConsonantKeyboardScript>();
            }, 20)) << log_.Dump();
            if (Engine::FindObjectOfType<ClapOptionsScript>()) {
                Press(Engine::Format("ClapButton_{0}", word->claps));
                Player().RunUntil([] { return !Engine::FindObjectOfType<ClapOptionsScript>(); }, 10);
            } else if (auto* counting = Engine::FindObjectOfType<SoundOptionsScript>()) {
                const int at = std::max(counting->clapNum, 1);
                Press(Engine::Format("SoundButton_{0}", static_cast<int>(sounding[static_cast<std::size_t>(at - 1)].size())));
                Player().RunUntil([at] {
                    auto* c = Engine::FindObjectOfType<SoundOptionsScript>();
                    return !c || c->clapNum != at;
                }, 10);
            } else if (Engine::FindObjectOfType<SoundCodingScript>()) {
                ASSERT_TRUE(Player().RunUntil([] {
                    auto* c = Engine::FindObjectOfType<SoundCodingScript>();
                    return !c || c->correctCode > 0;
                }, 20));
                if (!Engine::FindObjectOfType<SoundCodingScript>()) continue;
                const int code = Engine::FindObjectOfType<SoundCodingScript>()->correctCode;
                const int before = Engine::FindObjectOfType<SoundCodingScript>()->curCode;
                Press(Engine::Format("SoundCode_{0}", code));
                Player().RunUntil([before] {
                    auto* c = Engine::FindObjectOfType<SoundCodingScript>();
                    return !c || c->curCode != before;
                }, 10);
            } else {
                SpellNext();
            }
        }
    }
};

TEST_F(MonkeyTest, ARestlessChildCannotBreakTheLevel) {
    OpenWordScene();
    Engine::Ui::Monkey monkey(Player(), {.seed = 21, .buttons = Buttons(), .spots = &MonkeyTest::Spots, .buttonShare = 0.4,
                                         .spotShare = 0.4});
    monkey.avoid = {"HomeButton"};
    Engine::Ui::LongestStretch stuck;
    std::vector<std::string> words;
    for (int w = 0; w < 4 && ActiveScene() == "Stage1_scene"; ++w) {
        const JsonWord* word = JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        words.push_back(word->word);
        monkey.Play(w == 0 ? 45 : 25, [&] {
            Hook();
            stuck.Sample(!SomethingToPress() && Quiet(), Player().runtime().unscaledTime());
            return ActiveScene() == "Stage1_scene" && !Bars()->finishedAnimationStarted;
        });
        ASSERT_EQ(ActiveScene(), "Stage1_scene") << monkey.Story();
        // The finger lifted: no key copy is left on the screen.
        Player().RunFrames(5);
        EXPECT_EQ(Engine::FindObjectsOfType<KeyPrefabScript>().size(), 0u) << word->word << "\n" << monkey.Story();
        Hook();
        ASSERT_NO_FATAL_FAILURE(FinishWord()) << word->word << "\n" << monkey.Story();
        if (!RunUntilSceneLoads("Stage1_scene", 30)) break;
        ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 10));
    }
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 30)) << ActiveScene() << "\n" << monkey.Story();
    EXPECT_GT(monkey.gestures(), 30);
    EXPECT_THAT(words, ::testing::ElementsAre("sunshine", "ship"));
    EXPECT_LT(stuck.longest(), 4.0) << "nothing to press from " << stuck.longestFrom() << " s\n" << monkey.Story();

    auto files = ScoreFiles();
    ASSERT_EQ(files.size(), 1u);
    auto record = ReadScore(files[0]);
    ASSERT_EQ(record.words.size(), 2u) << "each word once";
    for (const auto& saved : record.words) {
        SCOPED_TRACE(saved.word);
        const auto& m = made_[saved.word];
        EXPECT_EQ(saved.num_clap_mistakes, std::min(m.claps, 2));
        int counts = 0;
        for (auto [clap, wrong] : m.counts) counts += std::min(wrong, 2);
        EXPECT_EQ(saved.num_sound_options_mistakes, counts);
    }
    EXPECT_THAT(std::vector<std::string>({record.words[0].word, record.words[1].word}), ::testing::ElementsAre("sunshine", "ship"));
}

}  // namespace
