/*
 * Runs one sound box: it tints the box that is next in line, checks a key dropped on it against
 * the next key the word needs, and answers. A right drop goes from OnDrop through
 * setSoundBoxSprite to the label, the new object name and activateNextBox, which passes the turn
 * on. A wrong drop is counted, turned into a line of Zov's by Reaction, and spoken by
 * playAnimations, which locks the keyboards with toggleKeys meanwhile. The flags activeSoundBox,
 * beenPlaced and codePlaced are shared state: boxes set them on one another, and the coding
 * activity sets codePlaced.
 */
#include "Submodules/QDL_WB/SoundBoxSlotScript.h"

#include <string>

#include "Submodules/QDL_WB/ClapBarContainerScript.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/ScoringScript.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/WordImageScript.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quendle::WordBuilder {

namespace {
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

void SoundBoxSlotScript::Start() {
    wordImageScript = Engine::FindObjectOfType<WordImageScript>();
    scoring = Engine::FindObjectOfType<ScoringScript>();
    image_ = GetComponent<Engine::Ui::Image>();
    activeAnimation = false;
}

void SoundBoxSlotScript::Update() {
    // The box that takes the next code (coding) or key (spelling) stands out; a box with its own
    // picture keeps it.
    auto* image = image_.Get();
    auto* driver = wordImageScript.Get();
    // Once beenPlaced is set the tint below is skipped, so the Berry or Leaf colour from
    // setSoundBoxSprite is not painted over on the next frame.
    if (!image || image->HasSprite() || !driver || beenPlaced) return;
    // Phase 3 is coding and reads activeSoundCode; phase 4 is spelling and reads activeSoundBox.
    // In any other phase next is false and the box turns Paper.
    const bool next = driver->phase == 3 ? activeSoundCode : driver->phase == 4 && activeSoundBox && !beenPlaced;
    image->color = next ? Look::Sun : Look::Paper;
}

// Climbs from box to row to bar to container, then walks all boxes in sibling order and marks the
// first one still lacking a code or key. It clears no flag itself, so OnDrop resets its own box
// before calling. Both modes set activeSoundBox; the turn in coding, activeSoundCode, is given by
// SoundCodingScript.
void SoundBoxSlotScript::activateNextBox(bool placingCode) {
    auto* row = gameObject().parent();
    auto* bar = row ? row->parent() : nullptr;
    auto* container = bar ? bar->parent() : nullptr;
    if (!container) return;
    for (auto* b : container->children()) {
        // Bars and rows are recognised by parts of their names, so a renamed bar or row would have
        // its boxes passed over.
        if (!Has(b->name(), "ClapBar")) continue;
        for (auto* r : b->children()) {
            if (!Has(r->name(), "SoundBoxes_")) continue;
            for (auto* box : r->children()) {
                auto* slot = box->GetComponent<SoundBoxSlotScript>();
                if (!slot) continue;
                // After a split vowel on box 1, boxes 1 and 3 both have beenPlaced, so the turn
                // goes to box 2 and then to box 4.
                if (placingCode ? !slot->codePlaced : !slot->beenPlaced) {
                    slot->activeSoundBox = true;
                    return;
                }
            }
        }
    }
}



namespace {
// Stages other than 1 and 4 share keyboard 2. toggleKeys and playAnimations both use this name, so
// the keyboard waited for is the one that gets locked.
const char* ConsonantKeyboardName(int stage) {
    if (stage == 1) return "ConsonantKeyboard_1(Clone)";
    return stage == 4 ? "ConsonantKeyboard_4(Clone)" : "ConsonantKeyboard_2(Clone)";
}

// Does nothing for a null object or one without a CanvasGroup, so the result of a lookup can be
// passed in directly.
void SetRaycasts(Engine::GameObject* object, bool on) {
    if (!object) return;
    if (auto* group = object->GetComponent<Engine::Ui::CanvasGroup>()) group->blocksRaycasts = on;
}

// Null when the code is not in the vowel list; OnDrop then leaves the dropped key's type, position
// and value empty.
const Quendle::WordBuilder::JsonKey* Vowel(const std::string& code) {
    for (const auto& v : Quendle::WordBuilder::JSONReader::Vowels())
        if (v.key == code) return &v;
    return nullptr;
}
}  // namespace

// Works on the whole scene through lookups by name and tag, not on one box. Whatever is not found,
// such as a vowel layout that is not open, is skipped.
void SoundBoxSlotScript::toggleKeys(bool on) {
    const int stage = JSONReader::Stage();
    // A key that is off still takes the pointer, so that a press on it is answered (a dip) and
    // lands on nothing under it.
    auto lock = [on](Engine::GameObject* key) {
        if (auto* script = key->GetComponent<KeyScript>()) script->SetTakesPresses(on);
        else SetRaycasts(key, on);
    };
    if (auto* keyboard = Engine::GameObject::Find(ConsonantKeyboardName(stage)))
        for (auto* key : keyboard->children()) lock(key);
    if (auto* tabs = Engine::GameObject::Find("VowelBtns"))
        for (auto* tab : tabs->children())
            SetTakesPresses(tab->GetComponent<Engine::Ui::Button>(), on);
    // The keys of an open vowel layout lie three levels below it.
    if (auto* layout = Engine::GameObject::FindWithTag("VowelLayout"))
        for (auto* a : layout->children())
            for (auto* b : a->children())
                for (auto* key : b->children()) lock(key);
    if (on) return;
    Engine::GameObject *popup = nullptr, *copy = nullptr;
    // Matches are only noted here and destroyed after the loop, so the child list does not change
    // while it is walked. If several children match, the last one is kept.
    if (auto* canvas = Engine::GameObject::Find("Canvas"))
        for (auto* child : canvas->children()) {
            if (child->name().find("ExpansionKey") != std::string::npos) popup = child;
            if (child->name().find("SubKey") != std::string::npos) copy = child;
        }
    if (popup) {
        if (auto* opener = Engine::GameObject::Find(popup->name())) SetRaycasts(opener, true);
        Engine::Destroy(popup);
    }
    if (copy) Engine::Destroy(copy);
}

// Goes from coarse to fine: vowel or consonant, then column, then position, then value. Each test
// relies on the earlier ones having returned, so their order decides which line is chosen. The
// result is a folder and a file name, both empty when there is no fitting line.
std::pair<std::string, std::string> SoundBoxSlotScript::Reaction(const Dropped& d, const Expected& e) {
    auto one = [](const std::string& name) { return std::make_pair(name, name); };
    const std::string prefix = "zov_reaction_adding letters_";
    // Groups 1 to 5 are the vowel columns and groups above 5 are consonants; a group of 0 or less
    // falls through to the empty result.
    if (d.group >= 1 && d.group <= 5) {
        if (e.type == "not Vowel") return one(prefix + "selects vowel or consonant");
        // In the wrong column the line follows the type of the dropped vowel, not that of the
        // expected one.
        if (d.group != e.vowelGroup) {
            if (d.type == "short") return one(prefix + "short vowels_C");
            if (d.type == "long") return one(prefix + "vowels_C_column error");
            if (d.type == "extra") return one(prefix + "extra vowels_C");
            return {};
        }
        // The vowel is right but made for another place in the word. The pair's place in the
        // table, counted from 1, numbers the line: "word" dropped where "middle" is expected is
        // entry 2, giving "vowels_position error_3".
        if (e.type == "long" && d.position != e.position && d.value == e.value) {
            static const std::pair<const char*, const char*> pairs[] = {{"middle", "word"}, {"middle", "end"}, {"word", "middle"},
                                                                        {"word", "end"},    {"end", "middle"}, {"end", "word"}};
            for (int i = 0; i < 6; ++i)
                if (d.position == pairs[i].first && e.position == pairs[i].second)
                    return one(prefix + "vowels_position error_" + std::to_string(i + 1));
            return {};
        }
        if (e.type == "short" && d.value == e.value) return one(prefix + "short vowels_D");
        if (e.type == "extra" && d.value == e.value) return one(prefix + "extra vowels_D");
        if (d.value == "common" && e.value == "rare")
            return {prefix + "vowels_B_spelling choice_common", "adding letters_vowels_B_spelling choice_common"};
        if (d.value == "rare" && e.value == "common") return one(prefix + "vowels_B_spelling choice_rare");
        // Past this point both values are equal; a mismatch other than common against rare has no
        // line.
        if (d.value != e.value) return {};
        if (e.type == "long" && d.position == e.position && e.position == "middle")
            return {prefix + "vowels_D_correct position incorrect choice_middle", "correct position incorrect choice_middle"};
        if (e.type == "long" && d.position == e.position && e.position == "word")
            return {prefix + "vowels_D_correct position incorrect choice_end_v2", "correct position incorrect choice_end_v2"};
        return {};
    }
    if (d.group > 5) {
        if (e.type != "not Vowel") return one(prefix + "selects vowel or consonant");
        if (d.kind.find("Sub") != std::string::npos && d.group == e.consonantGroup) return one(prefix + "consonants_2");
        return one(prefix + "consonants_1");
    }
    return {};
}

// Judges one drop. A right key fills the box and passes the turn on; a wrong one is counted and
// may get a spoken reaction, and the box keeps its turn.
void SoundBoxSlotScript::OnDrop(Engine::PointerEventData& data) {
    auto* dropped = data.pointerDrag.Get();
    if (!dropped) return;
    // Locked keys still receive the pointer, so a drag from one can end here; it is dropped
    // without being judged or counted.
    if (auto* key = dropped->GetComponent<KeyScript>(); key && key->PressRefused()) return;
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    if (!bars) return;
    const std::string k = bars->GetNextValidKey();
    key_info = Keys::Info(dropped->name());
    // Only a key of the keyboards, on the box that takes the next key, is judged.
    if (key_info.size() < 3 || key_info[2] == "inactive" || key_info[0].find("Expansion") != std::string::npos ||
        !activeSoundBox || beenPlaced)
        return;
    auto* driver = wordImageScript.Get();
    const JsonWord* word = JSONReader::CurrentWord();
    if (key_info[2] == k) {
        std::string boxText = Keys::LabelOf(*dropped);
        if (driver) driver->StartRoutine(driver->playSuccessOrErrorSound("success"));
        soundBox = GetComponent<Engine::Ui::Button>();
        auto* droppedImage = dropped->GetComponent<Engine::Ui::Image>();
        const std::string picture = droppedImage ? droppedImage->spriteName() : std::string();
        setSoundBoxSprite(soundBox.Get(), picture, boxText);
        // A word written with a capital takes it in the first box of the first clap.
        const char c = word && !word->word.empty() ? word->word[0] : '\0';
        // Box and bar numbers are read from the names, "SoundBox_1" under "ClapBar_1", so this has
        // to run before the box is renamed below.
        auto parts = Keys::Info(name());
        auto* bar = gameObject().parent() ? gameObject().parent()->parent() : nullptr;
        auto barParts = bar ? Keys::Info(bar->name()) : std::vector<std::string>{};
        if (parts.size() >= 2 && parts[1] == "1" && barParts.size() >= 2 && barParts[1] == "1" && c != '\0' &&
            c == static_cast<char>(std::toupper(static_cast<unsigned char>(c))) && !boxText.empty()) {
            if (boxText.size() > 1) boxText[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(boxText[0])));
            else boxText = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(boxText[0]))));
        }
        // A label with an underscore is a split vowel: "a_e" puts "a" here and "e" two boxes on,
        // past the sound between. Dropped on the box at index 1, its end goes to index 3.
        if (auto split = boxText.find('_'); split != std::string::npos) {
            const std::string end = boxText.substr(split + 1);
            boxText = boxText.substr(0, split);
            auto* row = gameObject().parent();
            const int index = transform().GetSiblingIndex() + 2;
            if (row && index < static_cast<int>(row->children().size())) {
                auto* endBox = row->children()[index];
                if (auto* label = endBox->GetComponentInChildren<Engine::Ui::Text>()) label->SetText(end);
                if (auto* slot = endBox->GetComponent<SoundBoxSlotScript>()) {
                    slot->setSoundBoxSprite(endBox->GetComponent<Engine::Ui::Button>(), picture, boxText);
                    // Marks the end box as filled, so activateNextBox never offers it for a key of
                    // its own.
                    slot->beenPlaced = true;
                }
                endBox->SetName("SoundBox_" + k + "_SmileEnd");
            }
        }
        if (auto* label = GetComponentInChildren<Engine::Ui::Text>()) label->SetText(boxText);
        // The name now carries the key's code in place of the box number, so the box can no longer
        // be looked up by its number.
        gameObject().SetName("SoundBox_" + k);
        activeSoundBox = false;
        // Must be set before activateNextBox runs, or the search would find this same box again.
        beenPlaced = true;
        activateNextBox(false);
        return;
    }
    // Counted under the index of the current sound, even when Reaction finds no line to play.
    if (auto* s = scoring.Get()) s->incNumSpellingMistakes(bars->soundsDone);
    Dropped d;
    d.kind = key_info[0];
    d.group = Keys::Group(key_info);
    if (const JsonKey* v = d.group <= 5 ? Vowel(key_info[2]) : nullptr) {
        d.type = v->type;
        d.position = v->position;
        d.value = v->value;
    }
    // Filled by position, so the queries must stay in the order of the fields of Expected.
    Expected e{bars->getNextValidVowel(), bars->getValidCVowelGroup(), bars->getValidPosition(), bars->getValidValue(),
               bars->getValidConsonantGroup()};
    auto [folder, file] = Reaction(d, e);
    if (!folder.empty()) StartRoutine(playAnimations(folder, file));
}

// Chooses the picture from the label and from key_info, the name parts of the dropped key. Vowel
// groups put the key's own picture name in front of the file name; other groups use the plain box.
void SoundBoxSlotScript::setSoundBoxSprite(Engine::Ui::Button* box, const std::string& spriteName, const std::string& boxText) {
    if (!box) return;
    std::string folder = GlobalData::AssetKey("QDLSprites/Keyboard/");
    const int group = Keys::Group(key_info);
    if (group >= 1 && group <= 5 && !spriteName.empty()) {
        // For a code of more than three characters the last six characters of the picture name are
        // cut: a name of 16 keeps its first 10.
        const bool longCode = key_info.size() >= 3 && key_info[2].size() > 3;
        folder += (longCode && spriteName.size() > 6 ? spriteName.substr(0, spriteName.size() - 6) : spriteName) + "_";
    }
    // The width goes by the label's length in bytes: "igh" has 3 and gets the normal box, "eigh"
    // has 4 and gets the large one.
    LoadPictureInto(box->image(), folder + (boxText.size() < 4 ? "textbox.png" : "large_textbox.png"), "box picture");
    if (auto* i = box->image()) i->color = group >= 1 && group <= 5 ? Look::Berry : Look::Leaf;
}

// The names are taken by value because the routine goes on after its caller has returned.
Engine::Routine SoundBoxSlotScript::playAnimations(std::string path1, std::string path2) {
    auto tutorial = WhileTutorial(wordImageScript);
    co_await tutorial;
    auto* bars = Engine::FindObjectOfType<ClapBarContainerScript>();
    // Noted before the line plays, so the stopwatch started again at the end is the one that was
    // stopped here.
    const int sound = bars ? bars->soundsDone : 0;
    bool resume = false;
    if (auto* s = scoring.Get()) {
        s->subLevelTimer.Stop();
        if (s->wordBuildingTimer.IsRunning()) {
            s->wordBuildingTimer.Stop();
            if (sound >= 0 && sound < static_cast<int>(s->perSoundTimer.size())) s->perSoundTimer[sound].Stop();
            // Remembers that the building stopwatch was running, so one that already stood still
            // is not started afterwards.
            resume = true;
        }
    }
    activeAnimation = true;
    const std::string keyboard = ConsonantKeyboardName(JSONReader::Stage());
    // toggleKeys finds the keyboard by name, so locking before it exists would leave its keys
    // open.
    Engine::Until keyboardMade([keyboard] { return Engine::GameObject::Find(keyboard) != nullptr; });
    co_await keyboardMade;
    toggleKeys(false);
    Engine::Ref<Engine::Media::AudioSource> channel;
    if (auto* z = Engine::GameObject::Find("ZovBottomImage")) channel = z->GetComponent<Engine::Media::AudioSource>();
    {
        auto call = PlayClip(channel, ZovLineKey(path1, path2), "line of Zov's");
        co_await call;
    }
    toggleKeys(true);
    activeAnimation = false;
    // Fetched again, because the scoring object may have gone while the line played.
    if (auto* s = scoring.Get()) {
        if (resume) {
            s->wordBuildingTimer.Start();
            if (sound >= 0 && sound < static_cast<int>(s->perSoundTimer.size())) s->perSoundTimer[sound].Start();
        }
        s->subLevelTimer.Start();
    }
}

}  // namespace Quendle::WordBuilder
