// The word scene played as a learner plays it: the hub's scenes (stand-ins where the hub's
// screens are not built yet) and Word Builder's registered, headless media, pointer input
// only, the learner "amy" signed in, and helpers that wait for what she would wait for.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/ProgressBar.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "Submodules/QDL_WB/tests/WordSceneFixture.h"
#include "_PROJECT/scenes/HubScenes.h"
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

    // Plays the word's activities after clapping, answering right, up to its finish.
    void CountCodeAndSpell() {
        CountAndCode();
        const auto* word = Quendle::WordBuilder::JSONReader::CurrentWord();
        ASSERT_NE(word, nullptr);
        for (std::size_t i = 0; i < word->word_building.size(); ++i) Press("SpellButton");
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

    Engine::LogCapture log_;

private:
    void Register() {
        Engine::Media::UseHeadless();
        Quendle::Container::RegisterHubScenes();
        Quendle::WordBuilder::RegisterScenes();
        input_ = std::make_unique<Engine::Ui::InputDriver>(Player());
    }
    std::unique_ptr<Engine::Ui::InputDriver> input_;
};

}  // namespace WordBuilderTests
