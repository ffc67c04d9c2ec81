// The keys of the spelling phase. Every key carries its identity in its object's name, split at
// "_": [0] the kind ("Key", "ExpansionKey", "SubKey"), [1] the group (1 to 5 a vowel column, 6
// and above a consonant group), [2] the key code or "inactive", [3]... the further codes of an
// expansion key. A consonant key dragged away leaves a copy in its place; an expansion key opens
// the pop-up of its group's spellings; a vowel key of an open layout is itself dragged.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace Quendle::WordBuilder {

class WordImageScript;
class KeyPrefabScript;
class KeyExpansionScript;
class SoundBoxSlotScript;

namespace Keys {
// The name's parts split at "_".
std::vector<std::string> Info(const std::string& name);
// The group part as a number (0 when it is none).
int Group(const std::vector<std::string>& info);
// The greyed key picture.
std::string InactiveKey();
// The sound box that takes the next key, or none.
SoundBoxSlotScript* ActiveBox();
// Whether a key may move now: not while Zov reacts through the active box.
bool MayMove();
// The text of the object's label (its first text below it).
std::string LabelOf(const Engine::GameObject& key);
void SetLabels(Engine::GameObject& object, const std::string& text);
// A copy of the key or spelling from its copy template, in the key's place under the canvas:
// its picture and label, its name, size and scale, and the copy's link back to the key.
Engine::GameObject* MakeCopy(const std::string& templateKey, Engine::GameObject& key, Engine::Vector3 pos);
// Closes an open consonant pop-up.
void CloseExpansion();

// What every key and spelling answers: press, release, drag, and a press let go elsewhere.
class PointerHandlers : public Engine::Ui::IPointerDownHandler,
                        public Engine::Ui::IPointerUpHandler,
                        public Engine::Ui::IBeginDragHandler,
                        public Engine::Ui::IDragHandler,
                        public Engine::Ui::IEndDragHandler,
                        public Engine::Ui::IPointerReleaseHandler {};
}  // namespace Keys

class KeyScript final : public Engine::Behaviour, public Keys::PointerHandlers {
public:
    Engine::Ref<Engine::Ui::CanvasGroup> canvasGroup;
    std::vector<std::string> key_info;
    Engine::Vector3 pos{};
    Engine::Ref<Engine::GameObject> key;  // the copy or pop-up of this press; a dragged vowel key itself
    Engine::Ref<WordImageScript> wordImageScript;
    std::vector<std::string> activeKeys;
    bool expansion = false;
    bool draggable = false;
    int keyOrder = 0;

    void Start() override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    void OnPointerRelease(Engine::PointerEventData& data) override;
    void OnDisable() override;

    // The key takes presses or not (off while Zov reacts and once the word is spelled), and
    // looks it: a key that is off is drawn faded, and a press on it is answered at once by a
    // dip of the key and does nothing else, whatever the finger does until it lifts.
    void SetTakesPresses(bool takes);
    bool TakesPresses() const { return takesPresses_; }
    // The press under way came while the key was off: its drop is no answer.
    bool PressRefused() const { return pressRefused_; }
    // How many presses the key answered with a dip.
    int dips() const { return dips_; }

private:
    bool Inactive() const { return key_info.size() >= 3 && key_info[2] == "inactive"; }
    bool Consonant() const { return Keys::Group(key_info) > 5; }
    Engine::Routine instantiateDuplicate();
    Engine::Routine playKeySound();
    std::shared_ptr<Engine::Assets::Load<Engine::Assets::Template>> handle_;
    int spellings_ = 0;
    bool dragging_ = false;  // a consonant key's drag has begun and not yet ended
    Engine::Routine Dip();
    void Rest();
    bool takesPresses_ = true;
    bool pressRefused_ = false;  // the press under way came while the key was off
    int dips_ = 0;
    bool dipped_ = false;
    Engine::Vector3 restScale_{1, 1, 1};
    Engine::RoutineHandle dip_;
};

}  // namespace Quendle::WordBuilder
