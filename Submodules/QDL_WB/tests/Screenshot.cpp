// Plays the word scene headless up to a point by pointer input, then draws it in a window and
// saves the picture: how a learner sees the scene at that point.
//
//   qdl_wb_screenshot OUT.png STAGE LEVEL SOUND [SECONDS] [STEP...]
//
// The learner "amy" is signed in on STAGE (SOUND is "-" for none); the scene opens at the
// level's stored word, runs SECONDS, then each STEP is done as soon as it can be, one more
// second run after each: a button name is pressed; "drag:FROM>TO" drags one object onto
// another (names or paths).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "_PROJECT/User.h"
#include "_PROJECT/scenes/HubScenes.h"
#include "_PROJECT/tests/TestFiles.h"
#include "engine/backend/DesktopPlayer.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/HeadlessMedia.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputDriver.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT.png STAGE LEVEL SOUND [SECONDS] [BUTTON...]\n", argv[0]);
        return 2;
    }
    Engine::Log::SetStderrEnabled(false);
    QuendleTest::TempFolder temp("qdl-wb-shot");
    Engine::Store::DataFolder::SetCurrent(temp.Path() / "data");
    Engine::Store::Preferences::Instance().SetString("CurrentUsername", "amy");
    Engine::Store::Preferences::Instance().SetInt("tutorial1", 1);
    Engine::HeadlessPlayer player({.contentRoot = QuendleTest::ContentRoot()});
    Engine::Media::UseHeadless();
    Quendle::Container::RegisterHubScenes();
    Quendle::WordBuilder::RegisterScenes();
    auto& user = Quendle::Container::User::Instance();
    user.Username = "amy";
    user.Stage = user.ActiveStage = std::atoi(argv[2]);
    user.CurrentLevel = std::atoi(argv[3]);
    user.ChosenSound = std::string(argv[4]) == "-" ? "" : argv[4];
    player.LoadScene("Stage1_scene");
    player.RunFor(argc > 5 ? std::atof(argv[5]) : 2.0);
    Engine::Ui::InputDriver input(player);
    for (int i = 6; i < argc; ++i) {
        std::string name = argv[i];
        if (name.rfind("drag:", 0) == 0) {
            auto cut = name.find('>');
            std::string from = name.substr(5, cut - 5), to = name.substr(cut + 1);
            player.RunUntil([&] { return Engine::GameObject::Find(from) && Engine::GameObject::Find(to); }, 30);
            player.RunFor(1);
            if (!input.Drag(from, to)) {
                std::fprintf(stderr, "cannot drag %s to %s\n", from.c_str(), to.c_str());
                return 1;
            }
            player.RunFor(1);
            continue;
        }
        bool can = player.RunUntil([&] {
            auto* o = Engine::GameObject::Find(name);
            auto* b = o ? o->GetComponent<Engine::Ui::Button>() : nullptr;
            return b && b->IsInteractable();
        }, 30);
        if (!can || !input.Click(name)) {
            std::fprintf(stderr, "cannot press %s\n", name.c_str());
            return 1;
        }
        player.RunFor(1);
    }
    Engine::DesktopPlayer window(player, {.hidden = true});
    if (!window.IsOpen()) {
        std::fprintf(stderr, "no window: %s\n", window.error().c_str());
        return 1;
    }
    return window.SaveCapture(argv[1]) ? 0 : 1;
}
