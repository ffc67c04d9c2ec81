// A restless child at a word: seeded taps, double taps, holds, drags and swipes on the clap,
// count and code buttons, the keys, the sound boxes, the vowel tabs, the picture, the help film
// and anywhere, also while Zov speaks, for a bounded stretch of virtual time at each activity of
// each word; then the word is played to its end by its right answers. The level must still
// finish, each word be recorded once with the clapping, counting, coding and spelling mistakes
// the child made, no key copy be left behind, and something be there to press whenever nothing
// speaks for more than a few seconds.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Submodules/QDL_WB/ClapOptionsScript.h"
#include "Submodules/QDL_WB/KeyExtras.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/SoundCodingScript.h"
#include "Submodules/QDL_WB/SoundOptionsScript.h"
#include "Submodules/QDL_WB/tests/PlayFixture.h"
#include "engine/ui/Monkey.h"
#include "engine/ui/Raycast.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;

namespace {

// Beside a sound box's own drop check: tells of every key let go on the box.
class DropWatch final : public Engine::Behaviour, public Engine::Ui::IDropHandler {
public:
    std::function<void(SoundBoxSlotScript&, Engine::GameObject&)> dropped;
    void OnDrop(Engine::PointerEventData& data) override {
        auto* key = data.pointerDrag.Get();
        auto* box = GetComponent<SoundBoxSlotScript>();
        if (key && box && dropped) dropped(*box, *key);
    }
};

bool IsVowel(const std::string& code) {
    const auto& vowels = JSONReader::Vowels();
    return std::any_of(vowels.begin(), vowels.end(), [&](const JsonKey& v) { return v.key == code; });
}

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

    // The presses and drops the play takes, judged against the word: per word, the wrong
    // claps, the wrong counts per clap, the wrong codes per sound and the wrong keys per sound
    // (a key of the other kind, or a vowel tab where a consonant is due).
    struct Made {
        int claps = 0;
        std::map<int, int> counts;
        std::map<int, int> codes;
        std::map<int, int> keys;
    };
    std::map<std::string, Made> made_;
    std::vector<Engine::Ref<Engine::GameObject>> hooked_;
    bool Hooked(Engine::GameObject* o) const {
        return std::any_of(hooked_.begin(), hooked_.end(), [o](const auto& r) { return r.Get() == o; });
    }
    void Hook() {
        const JsonWord* word = JSONReader::CurrentWord();
        if (!word) return;
        const std::string name = word->word;
        const std::string codes = word->SoundCodes();
        const std::vector<std::string> building = word->word_building;
        // A code button's press, taken: the sound being coded is the one after those coded.
        for (int n = 1; n <= 4; ++n) {
            auto* o = Engine::GameObject::Find(Engine::Format("SoundCode_{0}", n));
            auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
            if (!b || Hooked(o)) continue;
            hooked_.emplace_back(o);
            b->onClick.AddListener([this, n, name, codes] {
                const int at = Bars() ? Bars()->codesDone : -1;
                if (at >= 0 && at < static_cast<int>(codes.size())) made_[name].codes[at] += n != codes[static_cast<std::size_t>(at)] - '0';
            });
        }
        // A vowel tab's press, taken while Zov is silent, where a consonant is due.
        for (const char* tab : {"ShortTab", "LongTab", "ExtraTab"}) {
            auto* o = Engine::GameObject::Find(tab);
            auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
            if (!b || Hooked(o)) continue;
            hooked_.emplace_back(o);
            b->onClick.AddListener([this, name, building] {
                const int at = Bars() ? Bars()->soundsDone : -1;
                if (!ZovSpeaks() && at >= 0 && at < static_cast<int>(building.size()) &&
                    !IsVowel(building[static_cast<std::size_t>(at)]))
                    made_[name].keys[at] += 1;
            });
        }
        // A key let go on the box that takes the next key, from a press the key took.
        for (auto* box : Bars() ? Bars()->CountedBoxes() : std::vector<SoundBoxSlotScript*>{}) {
            if (box->GetComponent<DropWatch>()) continue;
            box->gameObject().AddComponent<DropWatch>().dropped = [this, name, building](SoundBoxSlotScript& slot,
                                                                                          Engine::GameObject& key) {
                const auto info = Keys::Info(key.name());
                if (info.size() < 3 || info[2] == "inactive" || info[0].find("Expansion") != std::string::npos) return;
                if (auto* k = key.GetComponent<KeyScript>(); k && k->PressRefused()) return;
                const int at = Bars() ? Bars()->soundsDone : -1;
                if (at < 0 || at >= static_cast<int>(building.size()) || info[2] == building[static_cast<std::size_t>(at)]) return;
                // A wrong key leaves the box as it was: still the one to fill.
                if (slot.activeSoundBox && !slot.beenPlaced) made_[name].keys[at] += 1;
            };
        }
        for (int n = 1; n <= 5; ++n)
            for (const char* kind : {"ClapButton_{0}", "SoundButton_{0}"}) {
                auto* o = Engine::GameObject::Find(Engine::Format(kind, n));
                auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
                if (!b || Hooked(o)) continue;
                hooked_.emplace_back(o);
                const bool clap = std::string(kind).rfind("Clap", 0) == 0;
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

    // The activity the word is at (1 clapping, 2 counting, 3 coding, 4 spelling), once a help film
    // the child started has played to its end and the activity is there; 0 when none came.
    int Activity() {
        if (!Player().RunUntil([] { return Driver() && !Driver()->tutorialPlaying; }, 120)) return 0;
        int at = 0;
        Player().RunUntil([&] {
            at = Engine::FindObjectOfType<ClapOptionsScript>()        ? 1
                 : Engine::FindObjectOfType<SoundOptionsScript>()     ? 2
                 : Engine::FindObjectOfType<SoundCodingScript>()      ? 3
                 : Engine::FindObjectOfType<ConsonantKeyboardScript>() ? 4
                                                                       : 0;
            return at > 0;
        }, 20);
        return at;
    }
    bool Finished() { return Bars() && Bars()->finishedAnimationStarted; }

    // The word played on from wherever it is, by its right answers, up to the activity given
    // (5: its finish).
    void PlayUpTo(int activity) {
        const JsonWord* word = JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        const auto sounding = Engine::Split(word->sounding, ',');
        for (int guard = 0; guard < 60 && !Finished(); ++guard) {
            const int at = Activity();
            ASSERT_GT(at, 0) << log_.Dump();
            if (at >= activity) return;
            if (at == 1) {
                Press(Engine::Format("ClapButton_{0}", word->claps));
                Player().RunUntil([] { return !Engine::FindObjectOfType<ClapOptionsScript>(); }, 10);
            } else if (at == 2) {
                auto* counting = Engine::FindObjectOfType<SoundOptionsScript>();
                const int clap = std::max(counting->clapNum, 1);
                Press(Engine::Format("SoundButton_{0}", static_cast<int>(sounding[static_cast<std::size_t>(clap - 1)].size())));
                Player().RunUntil([clap] {
                    auto* c = Engine::FindObjectOfType<SoundOptionsScript>();
                    return !c || c->clapNum != clap;
                }, 10);
            } else if (at == 3) {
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
        // A stretch of presses at each activity of the word: the word is played on to the next
        // by its right answers when the child has not got there herself.
        for (int activity = 1; activity <= 4 && !Finished(); ++activity) {
            Hook();
            ASSERT_NO_FATAL_FAILURE(PlayUpTo(activity)) << word->word << "\n" << monkey.Story();
            if (Activity() > activity) continue;
            monkey.Play(w == 0 ? 20 : 12, [&] {
                Hook();
                stuck.Sample(!SomethingToPress() && Quiet(), Player().runtime().unscaledTime());
                return ActiveScene() == "Stage1_scene" && !Finished();
            });
            ASSERT_EQ(ActiveScene(), "Stage1_scene") << monkey.Story();
            // The finger lifted: no key copy is left on the screen.
            Player().RunFrames(5);
            EXPECT_EQ(Engine::FindObjectsOfType<KeyPrefabScript>().size(), 0u) << word->word << "\n" << monkey.Story();
        }
        Hook();
        ASSERT_NO_FATAL_FAILURE(PlayUpTo(5)) << word->word << "\n" << monkey.Story();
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
    int madeCodes = 0, madeKeys = 0;
    for (const auto& saved : record.words) {
        SCOPED_TRACE(saved.word);
        const auto& m = made_[saved.word];
        EXPECT_EQ(saved.num_clap_mistakes, std::min(m.claps, 2));
        int counts = 0;
        for (auto [clap, wrong] : m.counts) counts += std::min(wrong, 2);
        EXPECT_EQ(saved.num_sound_options_mistakes, counts);
        // Each sound's code digit once per wrong code on it, and its category once per wrong
        // key, at most twice each.
        const JsonWord* word = nullptr;
        for (const auto& w : JSONReader::Words())
            if (w.word == saved.word) word = &w;
        ASSERT_NE(word, nullptr);
        const std::string digits = word->SoundCodes();
        std::vector<std::string> codes, keys;
        for (std::size_t i = 0; i < digits.size(); ++i)
            for (int k = 0; k < std::min(m.codes.count(static_cast<int>(i)) ? m.codes.at(static_cast<int>(i)) : 0, 2); ++k)
                codes.emplace_back(1, digits[i]);
        for (std::size_t i = 0; i < word->categories.size(); ++i)
            for (int k = 0; k < std::min(m.keys.count(static_cast<int>(i)) ? m.keys.at(static_cast<int>(i)) : 0, 2); ++k)
                keys.push_back(word->categories[i]);
        EXPECT_EQ(saved.sound_code_mistakes, codes);
        EXPECT_EQ(saved.spelling_mistakes, keys);
        madeCodes += static_cast<int>(codes.size());
        madeKeys += static_cast<int>(keys.size());
    }
    // The child's presses did make mistakes of both kinds, so the checks above weigh something.
    EXPECT_GT(madeCodes, 0);
    EXPECT_GT(madeKeys, 0);
    EXPECT_THAT(std::vector<std::string>({record.words[0].word, record.words[1].word}), ::testing::ElementsAre("sunshine", "ship"));
}

}  // namespace
