/*
 * Fills the picker's buttons from two sources, the sound map and the sprite atlas, and stores the
 * clicked sound in the shared User. The map is read at once while the atlas arrives later, so
 * DisplayImage and LoadAtlas both end in SetPictures, which waits until the atlas is there.
 * Sounds, picture codes and buttons share one index, and that order must be kept from LevelSounds
 * through to OnSoundClick. The click, back and replay handlers test the same leaving_ flag, so a
 * second press does nothing once one of them has set it.
 */
#include "_PROJECT/SoundSelect.h"

#include "_PROJECT/GlobalData.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/User.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"

#include <algorithm>

namespace Quendle::Container {

namespace {
constexpr const char* kUnreadable = "The sounds of this level could not be loaded. Please go back and try again.";

bool OneOf(const std::string& sound, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* s) { return sound == s; });
}
}  // namespace

// Some sounds have a different picture depending on the level: "ow" gives "ow_long" on level 10
// and "ow_extra" on every other. A sound in none of the cases gives no code, which
// ShowSoundOptions turns into an empty one.
std::optional<std::string> SoundSelect::PictureCode(const std::string& sound, int level) {
    if (OneOf(sound, {"sh", "th", "ch", "ng", "ll", "le", "ck", "nk", "oo"})) return sound;
    if (OneOf(sound, {"ea", "ee", "ew", "ay", "ue", "oa", "igh"})) return sound + "_long";
    if (OneOf(sound, {"er", "ur", "oy", "aw", "ou", "ar", "or"})) return sound + "_extra";
    // Keeps the first and last letter and drops the hyphen: "a-e" becomes "a_e_long".
    if (OneOf(sound, {"a-e", "i-e", "o-e", "u-e"})) return sound.substr(0, 1) + "_" + sound.substr(sound.size() - 1) + "_long";
    if (sound == "ai") return level == 4 ? "ai_long" : "ai";
    if (sound == "y") return level == 9 ? "y_long" : "y";
    if (sound == "ow") return level == 10 ? "ow_long" : "ow_extra";
    // For this and the next two joined names only the first two letters go into the code, so the
    // usual name plus suffix does not fit them.
    if (sound == "irer") return std::string("ir_extra");
    if (sound == "oioy") return std::string("oi_extra");
    if (sound == "allaw") return std::string("al_extra");
    return std::nullopt;
}

void SoundSelect::Start() {
    // Must be set before ReadJson, which looks up the level's sounds by it.
    currentLevel = User::Instance().CurrentLevel;
    StartRoutine(LoadAtlas());
    if (ReadJson()) ShowSoundOptions();
}

Engine::Routine SoundSelect::LoadAtlas() {
    auto load = LoadSpriteAtlas(kAtlasKey);
    co_await Engine::Completion(load);
    // The picker stays usable without its pictures: a failed load only logs a warning, and
    // OnSoundClick does not depend on the atlas.
    if (!load->Result()) {
        Engine::Log::Warning("The sound buttons' pictures could not be loaded: " + load->Error());
        co_return;
    }
    soundButtons = load->Result();
    SetPictures();
}

// Levels count from 1, so level 1 reads map.levels[0]. The pointer leads into map and is valid
// only until map is replaced; null means the map has no such level.
const std::vector<std::string>* SoundSelect::LevelSounds() const {
    if (currentLevel < 1 || static_cast<std::size_t>(currentLevel) > map.levels.size()) return nullptr;
    return &map.levels[static_cast<std::size_t>(currentLevel - 1)].sounds;
}

bool SoundSelect::ReadJson() {
    if (!JsonFile) {
        Engine::Log::Error("The sound picker has no sound map");
        ShowErrorDialog(kUnreadable);
        return false;
    }
    // Parsed into a separate result first, so a text that cannot be read leaves map as it was.
    auto read = Engine::Json::FromJson<JsonObjects::JsonSoundSelectMap>(JsonFile->text);
    if (!read) {
        Engine::Log::Error("The sound map cannot be read: " + read.Error());
        ShowErrorDialog(kUnreadable);
        return false;
    }
    // LevelSounds reads this member, so it has to be filled before the level can be looked up.
    map = std::move(read).Value();
    const auto* sounds = LevelSounds();
    if (!sounds) {
        Engine::Log::Error(Engine::Format("The sound map has no level {0}", currentLevel));
        ShowErrorDialog(kUnreadable);
        return false;
    }
    GlobalData& settings = GlobalData::Instance();
    settings.numberOfSoundsInLevel = static_cast<int>(sounds->size());
    // The stage-2 stores, sticker books and reader books find a sound by its place in the hub's
    // own list of the level: a map that lists others would file the scores nowhere.
    if (settings.allSounds.empty()) settings.SetAllSounds();
    // A difference from the hub's list is only logged; the picker goes on with the map's sounds.
    auto listed = settings.allSounds.find(Engine::Format("level{0}", currentLevel));
    if (listed == settings.allSounds.end() || listed->second != *sounds)
        Engine::Log::Warning(Engine::Format("The sound map's sounds of level {0} differ from the hub's list", currentLevel));
    return true;
}

void SoundSelect::ShowSoundOptions() {
    const auto* sounds = LevelSounds();
    if (!sounds) return;
    std::vector<std::string> codes;
    // An unknown sound keeps its place with an empty code. Skipping it would shift every later
    // picture onto the wrong button.
    for (const auto& sound : *sounds) codes.push_back(PictureCode(sound, currentLevel).value_or(""));
    DisplayImage(codes, static_cast<int>(sounds->size()));
}

// Chooses the layout by the number of sounds, 1 to 4. Any other count, 0 included, shows the error
// dialog and leaves the layout and codes unchanged.
void SoundSelect::DisplayImage(const std::vector<std::string>& imagePath, int soundCount) {
    switch (soundCount) {
        case 1: layout = OneRow, layoutImages = OneRowImages; break;
        case 2: layout = TwoRow, layoutImages = TwoRowImages; break;
        case 3: layout = ThreeRow, layoutImages = ThreeRowImages; break;
        case 4: layout = GridLayout, layoutImages = GridImages; break;
        default:
            Engine::Log::Error(Engine::Format("The picker has no layout for {0} sounds", soundCount));
            ShowErrorDialog(kUnreadable);
            return;
    }
    // Kept in a member because the atlas may arrive after this call, and LoadAtlas then needs the
    // codes for SetPictures.
    codes_ = imagePath;
    for (std::size_t i = 0; i < layoutImages.size() && i < codes_.size(); ++i)
        Engine::Log::Info("Assets/_PROJECT/Sprites/SoundSelect/sounds_buttons/sound_button_selection_" + codes_[i] + ".svg");
    SetPictures();
    if (auto* group = layout.Get()) {
        group->blocksRaycasts = true;
        group->alpha = 1;
        group->interactable = true;
    }
}

void SoundSelect::SetPictures() {
    if (!soundButtons) return;
    // Stops at the shorter of the two lists, so a layout with fewer images than sounds is not
    // overrun.
    for (std::size_t i = 0; i < layoutImages.size() && i < codes_.size(); ++i)
        if (auto* image = layoutImages[i].Get()) image->SetSprite(soundButtons->GetSprite("sound_button_selection_" + codes_[i]));
}

void SoundSelect::HideLayout() {
    if (auto* group = layout.Get()) {
        group->alpha = 0;
        group->interactable = false;
    }
}

// The index counts from 0 in the level's sound list: with three sounds, 0 to 2 are accepted.
// Anything else is ignored, as is a click once the scene is being left.
void SoundSelect::OnSoundClick(int index) {
    const auto* sounds = LevelSounds();
    if (leaving_ || !sounds || index < 0 || static_cast<std::size_t>(index) >= sounds->size()) return;
    leaving_ = true;
    User& user = User::Instance();
    // Stored before the game menu is loaded, since that scene works with the chosen sound.
    user.ChosenSound = (*sounds)[static_cast<std::size_t>(index)];
    HideLayout();
    Engine::SceneManager::LoadScene(Scenes::GameSelect(user.Stage));
    Engine::Log::Info("Sound chosen: " + user.ChosenSound);
}

void SoundSelect::OnBackClicked() {
    if (leaving_) return;
    leaving_ = true;
    Engine::SceneManager::LoadScene(Scenes::LevelSelect(User::Instance().Stage));
    HideLayout();
}

void SoundSelect::OnReplayPressed() {
    // OpenWhenOnline is given the address of leaving_, so it works on the same flag as the other
    // handlers.
    if (!leaving_)
        StartRoutine(OpenWhenOnline(Scenes::IntroCut, "Internet connection required to play level cutscene videos.", Dialog(), &leaving_));
}

// The full qualification is needed: inside the class the plain name finds this one-argument
// member, which hides the namespace function.
void SoundSelect::ShowErrorDialog(const std::string& error) { Quendle::Container::ShowErrorDialog(Dialog(), error); }
void SoundSelect::DismissErrorDialog() { Quendle::Container::DismissErrorDialog(Dialog()); }

}  // namespace Quendle::Container
