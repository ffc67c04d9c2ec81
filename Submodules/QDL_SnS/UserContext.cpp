// The play context of Sounds and Symbols, taken from the signed-in hub user at first use.
#include "Submodules/QDL_SnS/GlobalData.h"
#include "_PROJECT/User.h"
#include "engine/core/Runtime.h"

namespace Quendle::SoundsAndSymbols {

namespace {
struct Context {
    int stage = -1;
    int level = -1;
    std::optional<std::string> sound;
};

std::optional<Context>& State() {
    static std::optional<Context> context;
    return context;
}

Context& Current() {
    auto& state = State();
    if (!state) state = Context{GlobalData::getStage(), GlobalData::getLevel(), GlobalData::getSound()};
    return *state;
}

// There is a user to read only while an engine runs (the hub's user lives in it).
Container::User* SignedInUser() {
    if (!Engine::Runtime::CurrentOrNull()) return nullptr;
    return &Container::User::Instance();
}
}  // namespace

int& GlobalData::stage() { return Current().stage; }
int& GlobalData::level() { return Current().level; }
std::optional<std::string>& GlobalData::sound() { return Current().sound; }

int GlobalData::getStage() {
    auto* user = SignedInUser();
    return user ? user->Stage : -1;
}
int GlobalData::getLevel() {
    auto* user = SignedInUser();
    return user ? user->CurrentLevel : -1;
}
std::optional<std::string> GlobalData::getSound() {
    auto* user = SignedInUser();
    if (!user) return std::nullopt;
    return user->ChosenSound;
}

void GlobalData::ResetForTests() {
    displayDebugText = false;
    vibrateOnIncorrectBubble = true;
    includePause = true;
    bubbleTimer = 2.0f;
    maxBubbles = 33;
    maxBubblesBeforeAnswer = 2;
    numBubblesToSpawn = 1;
    numBubblesToStart = 6;
    State().reset();
    OverrideInSuperProject(std::nullopt);
}

}  // namespace Quendle::SoundsAndSymbols
