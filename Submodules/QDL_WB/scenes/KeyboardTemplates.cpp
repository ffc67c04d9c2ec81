// The templates of the spelling phase: the consonant keyboards (one slot per consonant group of
// the stage), the key and spelling copies, the pop-ups of two to four spellings, the vowel
// keyboards with their tabs, and the vowel layouts, made from the stage's keyboard document
// (its vowels of the tab's kind, in their five columns).
#include <algorithm>
#include <map>
#include <set>

#include "Submodules/QDL_WB/ConsonantKeyboardScript.h"
#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JsonKeyboard.h"
#include "Submodules/QDL_WB/KeyExtras.h"
#include "Submodules/QDL_WB/KeyScript.h"
#include "Submodules/QDL_WB/LoadVowelLayout.h"
#include "Submodules/QDL_WB/WordAssets.h"
#include "Submodules/QDL_WB/scenes/SceneLook.h"
#include "Submodules/QDL_WB/scenes/WordBuilderScenes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::WordBuilder {

using namespace Engine;

namespace {

constexpr float kKey = 96, kStep = 104;

void Register(const std::string& key, std::string rootName, Runtime::TemplateFactory factory) {
    Runtime::Current().RegisterTemplate(key, std::move(rootName), std::move(factory));
}

// A key: picture, canvas group, button, the given key component, and its label below it.
template <typename Script>
GameObject& AddKey(GameObject& parent, const std::string& name, const std::string& label, Vector2 position, Color face) {
    auto& button = Ui::AddButton(parent, name, {.rect = {.position = position, .size = {kKey, kKey}}});
    button.image()->color = face;
    button.gameObject().AddComponent<Ui::CanvasGroup>();
    button.gameObject().AddComponent<Script>();
    Ui::AddText(button, "Text", label, {.rect = {.position = {}, .size = {kKey, kKey}}, .fontSize = 48,
                                        .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    return button.gameObject();
}

// The stage's keyboard document as the content holds it (read when a template is made).
JsonKeyboard KeyboardOf(int stage) {
    auto text = Assets::Store::Instance().LoadTextNow(GlobalData::AssetKey(Format("keyboard_stage{0}.json", stage)));
    auto parsed = text ? Json::FromJson<JsonKeyboard>(text->text) : Result<JsonKeyboard>(Fail("no keyboard document"));
    return parsed ? *parsed : JsonKeyboard{};
}

int GroupsOf(const JsonKeyboard& keyboard) {
    std::set<int> groups;
    for (const auto& c : keyboard.consonants) groups.insert(c.group);
    return static_cast<int>(groups.size());
}

// Slots in two rows, each slot named and labelled by the fill.
void BuildConsonantKeyboard(GameObject& root, int slots) {
    root.AddComponent<ConsonantKeyboardScript>();
    const int perRow = (slots + 1) / 2;
    root.transform().sizeDelta = {kStep * static_cast<float>(perRow), 2 * kStep};
    for (int i = 0; i < slots; ++i) {
        const int row = i / perRow, column = i % perRow;
        const int inRow = row == 0 ? perRow : slots - perRow;
        float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * kStep;
        AddKey<KeyScript>(root, "Key", "", {x, row == 0 ? kStep / 2 : -kStep / 2}, Look::Leaf);
    }
}

void BuildCopy(GameObject& root, Color face) {
    root.transform().sizeDelta = {kKey, kKey};
    root.AddComponent<Ui::Image>().color = face;
    root.AddComponent<Ui::CanvasGroup>();
    root.AddComponent<KeyPrefabScript>();
    Ui::AddText(root, "Text", "", {.rect = {.position = {}, .size = {kKey, kKey}}, .fontSize = 48,
                                   .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
}

// The pop-up: the expansion key's label, its spellings above it, and a close button.
void BuildExpansion(GameObject& root, int spellings) {
    root.transform().sizeDelta = {kKey, kKey};
    auto& script = root.AddComponent<KeyExpansionScript>();
    auto& label = Ui::AddImage(root, "Label", {.rect = {.position = {}, .size = {kKey, kKey}}, .color = Look::Sun});
    Ui::AddText(label, "Text", "", {.rect = {.position = {}, .size = {kKey, kKey}}, .fontSize = 48,
                                    .alignment = Ui::TextAlignment::MiddleCenter, .color = Look::Ink, .raycastTarget = false});
    for (int i = 1; i <= spellings; ++i) AddKey<SubKeyScript>(root, "SubKey", "", {0, kStep * static_cast<float>(i)}, Look::Paper);
    auto& close = Ui::AddButton(root, "ExpansionBtn", {.rect = {.position = {kKey * 0.6f, kStep * static_cast<float>(spellings) + 40}, .size = {44, 44}}});
    close.image()->color = Look::Berry;
    script.expansionBtn = &close.gameObject();
    script.btn1 = close;
}

// The tabs: short vowels, and on stages 2 to 4 long and extra vowels.
void BuildVowelKeyboard(GameObject& root, int stage) {
    root.transform().sizeDelta = {700, 80};
    auto& holder = Ui::AddRect(root, "VowelBtns", {.position = {0, -45}, .size = {700, 80}});
    auto& tabs = holder.AddComponent<loadVowelLayout>();
    const bool one = stage == 1;
    tabs.shortBtn = Look::LabelledButton(holder, "ShortTab", {one ? 0.0f : -230.0f, 0}, {210, 70}, "a e i o u", Look::Sea, 32);
    if (!one) {
        tabs.longBtn = Look::LabelledButton(holder, "LongTab", {0, 0}, {210, 70}, "long", Look::Sea, 32);
        tabs.extraBtn = Look::LabelledButton(holder, "ExtraTab", {230, 0}, {210, 70}, "extra", Look::Sea, 32);
    }
}

// A layout: the keys of the tab's kind in their columns, three levels below the tagged root.
// The open layout lies between the tabs' closed place and the consonant keyboard (the tabs move
// down by its height), so it is at most two rows high: a column of more keys lays them out two
// rows by as many as it needs across. Keys shrink when the columns would reach the word's
// picture at the left.
void BuildVowelLayout(GameObject& root, int stage, const std::string& kind) {
    root.SetTag("VowelLayout");
    std::map<int, std::vector<JsonKey>> columns;
    for (const auto& v : KeyboardOf(stage).vowels)
        if (v.type == kind) columns[v.group].push_back(v);
    constexpr float kGap = 16, kPad = 16, kWidest = 1060;
    int rows = 1, across = 0;
    for (int g = 1; g <= 5; ++g) {
        const int keys = static_cast<int>(columns[g].size());
        rows = std::max(rows, std::min(keys, 2));
        across += std::max(1, (keys + 1) / 2);
    }
    const float step = std::min(kStep, (kWidest - kPad - 4 * kGap) / static_cast<float>(across));
    const float key = step - (kStep - kKey);
    const float height = step * static_cast<float>(rows) + kPad;
    const float width = step * static_cast<float>(across) + 4 * kGap;
    root.transform().sizeDelta = {width + kPad, height};
    auto& image = root.AddComponent<Ui::Image>();
    image.color = {0.95f, 0.95f, 1, 1};
    auto& all = Ui::AddRect(root, "Columns", {.position = {}, .size = {width, height}});
    float left = -width / 2;
    for (int g = 1; g <= 5; ++g) {
        const auto& keys = columns[g];
        const int wide = std::max(1, (static_cast<int>(keys.size()) + 1) / 2);
        const float columnWidth = step * static_cast<float>(wide);
        auto& column = Ui::AddRect(all, Format("Column_{0}", g), {.position = {left + columnWidth / 2, 0}, .size = {columnWidth, height}});
        // Down each pair of rows, then across: a column's keys read top to bottom, left to right.
        const int perColumn = keys.size() > 1 ? 2 : 1;
        for (std::size_t r = 0; r < keys.size(); ++r) {
            const int col = static_cast<int>(r) / perColumn, row = static_cast<int>(r) % perColumn;
            const float x = -columnWidth / 2 + step * (static_cast<float>(col) + 0.5f);
            const float y = height / 2 - kPad / 2 - step / 2 - step * static_cast<float>(row);
            auto& made = AddKey<KeyScript>(column, Format("Key_{0}_{1}", g, keys[r].key), keys[r].character, {x, y}, Look::Paper);
            made.transform().sizeDelta = {key, key};
            if (auto* label = made.GetComponentInChildren<Ui::Text>()) label->transform().sizeDelta = {key, key};
        }
        left += columnWidth + kGap;
    }
}

}  // namespace

void RegisterKeyboardTemplates() {
    // The slots of a stage's keyboard: one per consonant group of its document.
    auto slots = [](int stage) { return std::max(GroupsOf(KeyboardOf(stage)), 1); };
    Register(PrefabKey("ConsonantKeyboard_1"), "ConsonantKeyboard_1", [slots](GameObject& root) { BuildConsonantKeyboard(root, slots(1)); });
    Register(PrefabKey("ConsonantKeyboard_2"), "ConsonantKeyboard_2", [slots](GameObject& root) {
        BuildConsonantKeyboard(root, std::max(slots(2), slots(3)));
    });
    Register(PrefabKey("ConsonantKeyboard_4"), "ConsonantKeyboard_4", [slots](GameObject& root) { BuildConsonantKeyboard(root, slots(4)); });
    Register(PrefabKey("Key"), "Key", [](GameObject& root) { BuildCopy(root, Look::Leaf); });
    Register(PrefabKey("SubKey"), "SubKey", [](GameObject& root) { BuildCopy(root, Look::Paper); });
    for (int n = 2; n <= 4; ++n)
        Register(PrefabKey(Format("KeyExpansion{0}", n)), Format("KeyExpansion{0}", n), [n](GameObject& root) { BuildExpansion(root, n); });
    Register(PrefabKey("VowelKeyboard_1"), "VowelKeyboard_1", [](GameObject& root) { BuildVowelKeyboard(root, 1); });
    Register(PrefabKey("VowelKeyboard"), "VowelKeyboard", [](GameObject& root) { BuildVowelKeyboard(root, 2); });
    for (int stage = 1; stage <= 4; ++stage)
        for (const char* kind : {"short", "long", "extra"}) {
            std::string name = loadVowelLayout::LayoutName(stage, kind);
            std::string k = kind;
            Register(PrefabKey(name), name, [stage, k](GameObject& root) { BuildVowelLayout(root, stage, k); });
        }
}

}  // namespace Quendle::WordBuilder
