// The parts of the reader that take the stage, level and sound from the signed-in user.
#include "Submodules/QDL_WB/JSONReader.h"
#include "_PROJECT/User.h"

namespace Quendle::WordBuilder {

Engine::Routine JSONReader::ReadInJSONWords() {
    const auto& user = Container::User::Instance();
    co_await ReadInJSONWordsFor(user.Stage, user.CurrentLevel, user.ChosenSound);
}

bool JSONReader::ReadInJSONKeyboard() {
    const auto& user = Container::User::Instance();
    SetStage(user.Stage);
    SetCurLevel(user.CurrentLevel);
    return ParseKeyboard();
}

}  // namespace Quendle::WordBuilder
