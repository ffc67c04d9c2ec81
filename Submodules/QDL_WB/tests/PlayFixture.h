// The word scene played as a learner plays it: the hub's scenes (each counting how often it is
// built) and Word Builder's registered, headless media, pointer input
// only, the learner "amy" signed in, and helpers that wait for what she would wait for.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/ConsonantKeyboardScript.h"
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"
#include "Submodules/QDL_WB/ProgressBar.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_WB/tests/WordSceneFixture.h"
#include "_PROJECT/tests/SceneOpenings.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/assets/AssetStore.h"
#include "engine/store/Files.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDriver.h"

namespace WordBuilderTests {

class PlayTest : public WordSceneTest {
protected:
    PlayTest() { Register(); }

    // A new program run: the scenes registered again on the new player.
    void RestartProgram() {
        input_.reset();
        Restart();
        Register();
    }

    Engine::Ui::InputDriver& Input() { return *input_; }

    // Opens the word scene as the hub's game launch does, and waits until the word is set up.
    void OpenWordScene() {
        ASSERT_NE(Player().LoadScene("Assets/Submodules/QDL_WB/Scenes/Stage1_scene"), nullptr);
        ASSERT_TRUE(Player().RunUntil([] { return Driver() && Driver()->ready; }, 10)) << log_.Dump();
    }

    static std::string ActiveScene() {
        auto* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    static Quendle::WordBuilder::WordImageScript* Driver() {
        return Engine::FindObjectOfType<Quendle::WordBuilder::WordImageScript>();
    }
    static Quendle::WordBuilder::ScoringScript* Scoring() {
        return Engine::FindObjectOfType<Quendle::WordBuilder::ScoringScript>();
    }
    static Quendle::WordBuilder::ClapBarContainerScript* Bars() {
        return Engine::FindObjectOfType<Quendle::WordBuilder::ClapBarContainerScript>();
    }
    static Engine::Ui::Button* ButtonNamed(const std::string& name) {
        auto* o = Engine::GameObject::Find(name);
        return o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
    }
    static bool Interactable(const std::string& name) {
        auto* b = ButtonNamed(name);
        return b && b->IsInteractable();
    }
    static bool ZovSpeaks() {
        auto* d = Driver();
        return d && d->zovAudio && d->zovAudio->isPlaying();
    }

    // Waits, as a child would, until the button can be pressed, then presses it.
    void Press(const std::string& name, double limitSeconds = 20) {
        ASSERT_TRUE(Player().RunUntil([&] { return Interactable(name); }, limitSeconds)) << name << "\n" << log_.Dump();
        ASSERT_TRUE(Input().Click(name)) << name;
    }

    // Counts the sounds of every clap and codes every sound, answering right.
    void CountAndCode() {
        const auto* word = Quendle::WordBuilder::JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        for (const auto& group : Engine::Split(word->sounding, ','))
            Press(Engine::Format("SoundButton_{0}", static_cast<int>(group.size())));
        for (char code : word->SoundCodes()) Press(Engine::Format("SoundCode_{0}", code - '0'));
    }

    // The path of the sound box that takes the next key ("ClapBarContainer/ClapBar_1/...").
    static std::string ActiveBoxPath() {
        for (auto* box : Bars()->CountedBoxes())
            if (box->activeSoundBox && !box->beenPlaced) {
                auto& o = box->gameObject();
                return "ClapBarContainer/" + o.parent()->parent()->name() + "/" + o.parent()->name() + "/" + o.name();
            }
        return {};
    }
    static bool KeysFree() {
        auto* keyboard = Engine::FindObjectOfType<Quendle::WordBuilder::ConsonantKeyboardScript>();
        if (!keyboard || !keyboard->filled || ZovSpeaks()) return false;
        for (auto* box : Bars()->CountedBoxes())
            if (box->activeAnimation) return false;
        return true;
    }

    // Drags the key (by name or path) onto the target, as soon as the keys take drags.
    void DragKey(const std::string& key, const std::string& target) {
        ASSERT_TRUE(Player().RunUntil([&] { return KeysFree() && Engine::GameObject::Find(key); }, 20)) << key << "\n" << log_.Dump();
        ASSERT_TRUE(Input().Drag(key, target)) << key << " to " << target;
        Player().RunFrames(2);
    }

    // Brings the key of the code within reach (the vowel tab of its kind, the pop-up of its
    // group) and returns its name.
    std::string ReachKey(const std::string& code) {
        using Quendle::WordBuilder::JSONReader;
        for (const auto& v : JSONReader::Vowels())
            if (v.key == code) {
                std::string name = Engine::Format("Key_{0}_{1}", v.group, v.key);
                if (!Engine::GameObject::Find(name)) {
                    const char* tab = v.type == "long" ? "LongTab" : v.type == "extra" ? "ExtraTab" : "ShortTab";
                    EXPECT_TRUE(Player().RunUntil([&] { return KeysFree() && Interactable(tab); }, 20)) << tab;
                    EXPECT_TRUE(Input().Click(tab)) << tab;
                    EXPECT_TRUE(Player().RunUntil([&] { return Engine::GameObject::Find(name) != nullptr; }, 5)) << name;
                }
                return name;
            }
        for (const auto& c : JSONReader::Consonants())
            if (c.key == code) {
                std::string plain = Engine::Format("Key_{0}_{1}", c.group, c.key);
                std::string sub = Engine::Format("SubKey_{0}_{1}", c.group, c.key);
                EXPECT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20));
                if (Engine::GameObject::Find(plain)) return plain;
                if (Engine::GameObject::Find(sub)) return sub;
                // One of the group's spellings: open the pop-up of its expansion key.
                std::string prefix = Engine::Format("ExpansionKey_{0}_", c.group);
                Engine::GameObject* expansion = nullptr;
                Engine::Runtime::Current().ForEachLoadedObject([&](Engine::GameObject& o) {
                    if (o.name().rfind(prefix, 0) == 0 && o.parent() && o.parent()->name().find("ConsonantKeyboard") != std::string::npos)
                        expansion = &o;
                    return expansion == nullptr;
                }, false);
                EXPECT_NE(expansion, nullptr) << code;
                if (!expansion) return plain;
                std::string name = expansion->name();
                EXPECT_TRUE(Input().Click(name));
                EXPECT_TRUE(Player().RunUntil([&] { return Engine::GameObject::Find(sub) != nullptr; }, 5)) << sub;
                return sub;
            }
        ADD_FAILURE() << "no key " << code;
        return {};
    }

    // Spells the word's next sound right.
    void SpellNext() {
        const auto* word = Quendle::WordBuilder::JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        ASSERT_TRUE(Player().RunUntil([] { return KeysFree(); }, 20)) << log_.Dump();
        const int done = Bars()->soundsDone;
        ASSERT_LT(done, static_cast<int>(word->word_building.size()));
        std::string key = ReachKey(word->word_building[done]);
        std::string box = ActiveBoxPath();
        ASSERT_FALSE(box.empty());
        DragKey(key, box);
        ASSERT_TRUE(Player().RunUntil([&] { return Bars()->soundsDone > done || Bars()->finishedAnimationStarted; }, 5))
            << "the drop of " << key << " on " << box << " was not taken\n" << log_.Dump();
    }

    // Plays the word's activities after clapping, answering right, up to its finish.
    void CountCodeAndSpell() {
        CountAndCode();
        ASSERT_TRUE(Player().RunUntil([] { return Engine::FindObjectOfType<Quendle::WordBuilder::ConsonantKeyboardScript>() != nullptr; }, 10));
        const auto* word = Quendle::WordBuilder::JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        for (std::size_t i = 0; i < word->word_building.size() && !Bars()->finishedAnimationStarted; ++i) SpellNext();
    }

    // Waits until the scene has been loaded again (the next word) or another scene opened.
    bool RunUntilSceneLoads(const std::string& name, double limitSeconds) {
        auto* open = Engine::SceneManager::GetActiveScene();
        const int before = open ? open->handle() : 0;
        return Player().RunUntil([&] {
            auto* now = Engine::SceneManager::GetActiveScene();
            return now && now->handle() != before && now->name() == name;
        }, limitSeconds);
    }

    // A content folder of its own holding the stage's word document (its levels given), the
    // sample keyboard of the stage and the sample media (Zov's lines, jingles, tutorials).
    void UseWordDocument(int stage, const std::string& levels) {
        auto root = Temp() / "content";
        const std::string folder = "Assets/Submodules/QDL_WB/Resources_moved/";
        fs::create_directories(root / folder);
        for (const char* media : {"Animations", "QDLSprites", "Videos"})
            if (!fs::exists(root / folder / media))
                fs::create_directory_symlink(fs::path(SourceDir()) / "content" / folder / media, root / folder / media);
        const std::string keyboard = Engine::Format("keyboard_stage{0}.json", stage);
        auto keys = Engine::Store::Files::Read(SourceDir() + "/content/" + folder + keyboard);
        ASSERT_TRUE(keys);
        ASSERT_TRUE(Engine::Store::Files::WriteAtomic(root / (folder + keyboard), *keys));
        ASSERT_TRUE(Engine::Store::Files::WriteAtomic(root / (folder + Engine::Format("stage{0}.json", stage)),
                                                      "{\"stage\":" + std::to_string(stage) + ",\"levels\":[" + levels + "]}"));
        Engine::Assets::Store::Instance().SetContentRoot(root);
    }

    // Stage 2, level 1, sound "sh": "sunshine" (two claps, the second with a digraph and a split
    // vowel: 111,231) and "ship"; the learner signed in on it, the clapping tutorial seen.
    void UseSunshineLevel() {
        UseWordDocument(2, "{\"level\":1,\"active_keys\":[\"s\",\"u\",\"n\",\"sh\",\"i-e\",\"i\",\"p\"],\"word_list\":[" +
                               Word(0, "sunshine", "111,231", "[\"s\",\"u\",\"n\",\"sh\",\"i-e\",\"n\"]",
                                    "[\"C_BEG\",\"SV_COM\",\"C_END\",\"CD_BEG\",\"LV_COM_MID\",\"C_END\"]", "sh", 2) +
                               "," + Word(1, "ship", "211", "[\"sh\",\"i\",\"p\"]", "[\"CD_BEG\",\"SV_COM\",\"C_END\"]", "sh") +
                               "]}");
        SignIn(2, 2, 1, "sh");
        Prefs().SetInt("tutorial1", 1);
    }

    Engine::LogCapture log_;
    QuendleTest::SceneOpenings openings_;  // the hub's scenes built, by name

private:
    void Register() {
        Engine::Media::UseHeadless();
        openings_.RegisterHubScenes();
        Quendle::WordBuilder::RegisterScenes();
        input_ = std::make_unique<Engine::Ui::InputDriver>(Player());
    }
    std::unique_ptr<Engine::Ui::InputDriver> input_;
};

}  // namespace WordBuilderTests
