// Key fallbacks of the asset store: a module's content kept under its folder is found by the
// keys the module uses when it runs alone, while keys that name a file directly keep it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"

namespace {

namespace fs = std::filesystem;

class KeyFallbackTest : public ::testing::Test {
protected:
    KeyFallbackTest() : root_(fs::temp_directory_path() / ("quendle-keys-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        Write("Assets/Submodules/Game/Docs/a.json", "module");
        Write("Assets/Docs/b.json", "direct");
        Write("Assets/Submodules/Game/Docs/b.json", "module copy");
        Write("Assets/Submodules/Other/Docs/c.json", "other module");
        Write("plain.wav", "root");
        store().SetContentRoot(root_);
        store().AddKeyFallback("Assets/", "Assets/Submodules/Game/");
        store().AddKeyFallback("Assets/", "Assets/Submodules/Other/");
    }
    ~KeyFallbackTest() override {
        store().SetContentRoot("content");
        fs::remove_all(root_);
    }
    static Engine::Assets::Store& store() { return Engine::Assets::Store::Instance(); }
    void Write(const std::string& key, const std::string& text) {
        fs::create_directories((root_ / key).parent_path());
        std::ofstream(root_ / key) << text;
    }
    fs::path root_;
};

TEST_F(KeyFallbackTest, AKeyIsLookedForAsItStandsThenUnderEachFallbackInTurn) {
    struct Case {
        const char* key;
        const char* file;  // relative to the root; "" when no file is found
    } cases[] = {
        {"Assets/Docs/a.json", "Assets/Submodules/Game/Docs/a.json"},
        {"Assets/Docs/b.json", "Assets/Docs/b.json"},  // a file of its own wins
        {"Assets/Docs/c.json", "Assets/Submodules/Other/Docs/c.json"},
        {"Assets/Submodules/Game/Docs/a.json", "Assets/Submodules/Game/Docs/a.json"},
        {"plain.wav", "plain.wav"},  // outside the prefix
        {"Assets/Docs/none.json", ""},
        {"Docs/a.json", ""},  // the prefix must begin the key
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store().Exists(c.key), *c.file != '\0') << c.key;
        if (*c.file) EXPECT_EQ(store().PathOf(c.key), root_ / c.file) << c.key;
        else EXPECT_EQ(store().PathOf(c.key), root_ / c.key) << c.key;
    }
}

TEST_F(KeyFallbackTest, LoadsReadTheFileFoundAndKeepTheKeyTheyWereAskedFor) {
    Engine::HeadlessPlayer player;
    auto load = store().LoadText("Assets/Docs/a.json");
    player.RunFrame();
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    EXPECT_EQ(load->Result()->text, "module");
    EXPECT_EQ(load->Result()->key, "Assets/Docs/a.json");
}

TEST_F(KeyFallbackTest, ANewContentRootStartsWithoutFallbacks) {
    store().SetContentRoot(root_);
    EXPECT_FALSE(store().Exists("Assets/Docs/a.json"));
    EXPECT_TRUE(store().Exists("Assets/Docs/b.json"));
}

}  // namespace
