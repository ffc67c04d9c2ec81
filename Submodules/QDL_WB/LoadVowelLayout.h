// The vowel keyboard's tabs (short vowels on stage 1; short, long and extra on stages 2 to 4):
// a tab of the expected vowel kind opens the stage's layout of vowel keys and moves the
// keyboard down by its height; a tab while a consonant is expected counts a spelling mistake,
// a tab of another kind makes Zov say so. Keys the level does not use are greyed as it opens.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"

namespace Quendle::WordBuilder {

class ClapBarContainerScript;
class ScoringScript;
class WordImageScript;

class loadVowelLayout final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Ui::Button> shortBtn, longBtn, extraBtn;
    std::shared_ptr<const Engine::Assets::Sprite> inactiveKey, inactiveKeyLarge;
    Engine::Ref<Engine::GameObject> layout, vowelLayout, vowelKeyboard;
    bool collapsed = true;
    int stage = 0;
    std::vector<std::string> activeKeys;
    Engine::Ref<ClapBarContainerScript> ClapBarContainer;
    Engine::Ref<WordImageScript> wordImageScript;
    Engine::Ref<ScoringScript> scoring;
    Engine::Ref<Engine::Media::AudioSource> zovAudio;

    void Start() override;
    void loadShortLayout() { TabPressed("short"); }
    void loadLongLayout() { TabPressed("long"); }
    void loadExtraLayout() { TabPressed("extra"); }
    void CollapseOnDrag(Engine::GameObject* activeKey);
    void VowelTabOnClick(float height, Engine::GameObject* activeKey);
    void toggleActive();
    void startAnimation(const std::string& path);

    // The layout template of a tab: "Stage{stage}{Short|Long|Extra}VowelLayout".
    static std::string LayoutName(int stage, const std::string& kind);
    // The tab's picture, open or closed.
    std::string TabPicture(const std::string& kind, bool open) const;

private:
    void TabPressed(const std::string& kind);
    Engine::Ui::Button* TabOf(const std::string& kind) const;
    void SetTabPicture(const std::string& kind, bool open);
    void CreateLayout(const std::string& templateKey);
    float Base() const { return stage == 1 ? 295.0f : 300.0f; }
};

}  // namespace Quendle::WordBuilder
