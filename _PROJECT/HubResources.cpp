/*
 * Turns a built-in resource's name into its asset key, loads the text at once and parses empty
 * sticker books from it. Both public book loaders go through LoadBook, which logs an error and
 * returns null when the text is missing or cannot be parsed, so callers must test the result. Each
 * call parses the text again and returns a separate book.
 */
#include "_PROJECT/HubResources.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/json/Json.h"

namespace Quendle::Container {

namespace {

template <typename Book>
std::shared_ptr<Book> LoadBook(int stage) {
    // Stage 3 gives "RewardsStage3Empty", which BuiltInResourceKey turns into
    // "Assets/_PROJECT/Resources/RewardsStage3Empty.json".
    const std::string name = Engine::Format("RewardsStage{0}Empty", stage);
    auto text = LoadBuiltInText(name);
    if (!text) return nullptr;
    auto book = Engine::Json::FromJson<Book>(text->text);
    if (!book) {
        Engine::Log::Error("The built-in resource " + name + " cannot be read: " + book.Error());
        return nullptr;
    }
    return std::make_shared<Book>(std::move(book).Value());
}

}  // namespace

std::string BuiltInResourceKey(std::string_view name) {
    return "Assets/_PROJECT/Resources/" + std::string(name) + ".json";
}

std::shared_ptr<Engine::Assets::TextAsset> LoadBuiltInText(std::string_view name) {
    auto text = Engine::Assets::Store::Instance().LoadTextNow(BuiltInResourceKey(name));
    if (!text) Engine::Log::Error("No built-in resource named " + std::string(name));
    return text;
}

std::shared_ptr<JsonObjects::JsonReward> LoadEmptyRewards(int stage) {
    if (stage == 2) {
        Engine::Log::Error("The stage-2 sticker book has its own form");
        return nullptr;
    }
    return LoadBook<JsonObjects::JsonReward>(stage);
}

std::shared_ptr<JsonObjects::JsonStage2Reward> LoadEmptyStage2Rewards() {
    return LoadBook<JsonObjects::JsonStage2Reward>(2);
}

}  // namespace Quendle::Container
