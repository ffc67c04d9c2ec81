// The sample content under content/Assets passes every document check, and the reader loads
// it through the asset store under either build's prefix.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "Submodules/QDL_WB/DocumentChecks.h"
#include "Submodules/QDL_WB/tests/ReaderFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/store/Files.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::IsEmpty;

namespace {

const std::string kPrefix = "Assets/Submodules/QDL_WB/Resources_moved/";

std::string ContentFile(const std::string& key) {
    auto text = Engine::Store::Files::Read(SourceDir() + "/content/" + key);
    EXPECT_TRUE(text) << key << ": " << text.Error();
    return text ? *text : std::string();
}

template <typename T>
T ReadDocument(const std::string& key) {
    auto parsed = Engine::Json::FromJson<T>(ContentFile(key));
    EXPECT_TRUE(parsed) << key << ": " << parsed.Error();
    return parsed ? *parsed : T{};
}

TEST(WordBuilderSampleContent, PassesEveryDocumentCheck) {
    struct Case {
        int stage;
        std::vector<int> levels;
    } cases[] = {{1, {1, 2}}, {2, {1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        auto words = ReadDocument<JsonLevels>(kPrefix + Engine::Format("stage{0}.json", c.stage));
        auto keyboard = ReadDocument<JsonKeyboard>(kPrefix + Engine::Format("keyboard_stage{0}.json", c.stage));
        ContentCheckOptions options;
        options.stage = c.stage;
        options.levels = c.levels;
        options.soundsOfLevel = {{"sh", "ch", "th", "ng"}};
        EXPECT_THAT(CheckWordDocument(words, keyboard, options), IsEmpty());
        EXPECT_THAT(CheckKeyboardDocument(keyboard), IsEmpty());
        // Every picture and clip the word document names is there.
        for (const auto& level : words.levels)
            for (const auto& w : level.word_list)
                for (const std::string& key : {w.image_file, w.sound_file})
                    EXPECT_TRUE(Engine::Store::Files::IsFile(SourceDir() + "/content/" + key)) << key;
    }
}

TEST(WordBuilderDocumentChecks, ReportTheRulesTheLevelFlowReliesOn) {
    JsonKeyboard keyboard;
    for (const char* k : {"s", "a", "t", "sh", "i-e", "n"}) keyboard.consonants.push_back(JsonKey{k, k, 6, "x.wav", "", "", ""});
    auto level = [](std::vector<JsonWord> words) {
        JsonLevel l;
        l.level = 1;
        l.word_list = std::move(words);
        l.active_keys = {"s", "a", "t", "sh", "i-e", "n"};
        return l;
    };
    auto word = [](int id, std::string w, std::string sounding, std::vector<std::string> keys, std::string sound = "") {
        JsonWord j;
        j.id = id;
        j.word = std::move(w);
        j.claps = 1;
        j.sounding = std::move(sounding);
        j.word_building = keys;
        j.categories.assign(keys.size(), "C_BEG");
        j.image_file = "pic.png";
        j.sound_type = std::move(sound);
        return j;
    };
    struct Case {
        const char* name;
        int stage;
        JsonLevel level;
        const char* problem;
    } cases[] = {
        {"a level of 3 words on stage 1", 1, level({word(0, "sat", "111", {"s", "a", "t"}), word(1, "tan", "111", {"t", "a", "n"}),
                                                  word(2, "nat", "111", {"n", "a", "t"})}), "the level end expects 12"},
        {"a split spelling at a clap's end", 2, level({word(0, "sise", "13", {"s", "i-e"}, "sh")}), "has no end box"},
        {"a key missing from the keyboard", 1, level({word(0, "sap", "111", {"s", "a", "p"})}), "\"p\" is not on the keyboard"},
        {"a word listed twice", 1, level({word(0, "sat", "111", {"s", "a", "t"}), word(1, "sat", "111", {"s", "a", "t"})}),
         "listed twice"},
        {"a sound of another level", 2, level({word(0, "sat", "111", {"s", "a", "t"}, "ee")}), "not one of the level's sounds"},
    };
    for (const auto& c : cases) {
        JsonLevels doc;
        doc.stage = c.stage;
        doc.levels = {c.level};
        ContentCheckOptions options;
        options.stage = c.stage;
        options.levels = {1};
        options.soundsOfLevel = {{"sh", "ch"}};
        auto problems = CheckWordDocument(doc, keyboard, options);
        EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr(c.problem))) << c.name;
    }
}

// Reads stage 1, level 2 and stage 2, level 1 through the asset store, as a word scene does.
struct SampleReadTest : ReaderTest {
    struct Reader : Engine::Behaviour {};

    void ReadAndCheck(bool inHub, const std::filesystem::path& contentRoot) {
        GlobalData::OverrideInSuperProject(inHub);
        Engine::HeadlessPlayer player(Engine::PlayerConfig{1.0 / 60.0, contentRoot.string()});
        auto& host = Engine::GameObject::Create("Reader").AddComponent<Reader>();
        struct Case {
            int stage, level;
            std::string sound;
            std::string first, last;
            int subLevel;
        } cases[] = {{1, 2, "", "mat", "mum", 0}, {2, 1, "th", "ship", "tongs", 24}};
        for (const auto& c : cases) {
            auto read = host.StartRoutine(JSONReader::ReadInJSONWordsFor(c.stage, c.level, c.sound));
            ASSERT_TRUE(player.RunUntil([&] { return !read.IsRunning(); }, 5));
            ASSERT_EQ(JSONReader::ReadError(), "");
            ASSERT_EQ(JSONReader::NumSubLevels(), c.stage == 1 ? 12 : 48);
            EXPECT_EQ(JSONReader::Words().front().word, c.first);
            EXPECT_EQ(JSONReader::Words().back().word, c.last);
            EXPECT_EQ(JSONReader::SubLevel(), c.subLevel);
            EXPECT_TRUE(JSONReader::JsonFileKeyboard().has_value());
            JSONReader::ParseKeyboard();
            EXPECT_FALSE(JSONReader::Consonants().empty());
        }
    }
};

TEST_F(SampleReadTest, InTheHubUnderTheModuleFolder) {
    ReadAndCheck(true, SourceDir() + "/content");
}

TEST_F(SampleReadTest, StandAloneWithoutTheModuleFolder) {
    // The stand-alone build's keys lack the module folder: the same documents, moved there.
    auto root = std::filesystem::temp_directory_path() / ("qdl_wb_standalone_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Assets/Resources_moved");
    for (const char* name : {"stage1.json", "keyboard_stage1.json", "stage2.json", "keyboard_stage2.json"})
        std::filesystem::copy_file(SourceDir() + "/content/" + kPrefix + name, root / "Assets/Resources_moved" / name);
    ReadAndCheck(false, root);
    std::filesystem::remove_all(root);
}

TEST_F(SampleReadTest, ADocumentThatDoesNotLoadGivesNoPlay) {
    Engine::HeadlessPlayer player(Engine::PlayerConfig{1.0 / 60.0, SourceDir() + "/content"});
    auto& host = Engine::GameObject::Create("Reader").AddComponent<Reader>();
    auto good = host.StartRoutine(JSONReader::ReadInJSONWordsFor(1, 1, ""));
    ASSERT_TRUE(player.RunUntil([&] { return !good.IsRunning(); }, 5));
    ASSERT_EQ(JSONReader::NumSubLevels(), 12);

    Engine::LogCapture log;
    auto missing = host.StartRoutine(JSONReader::ReadInJSONWordsFor(3, 1, ""));  // no stage-3 word document
    ASSERT_TRUE(player.RunUntil([&] { return !missing.IsRunning(); }, 5));
    EXPECT_THAT(JSONReader::Words(), IsEmpty());
    EXPECT_THAT(JSONReader::ActiveKeys(), IsEmpty());
    EXPECT_FALSE(JSONReader::JsonFileWords().has_value());
    EXPECT_TRUE(log.ContainsSubstring("Failed to load the word document")) << log.Dump();
    EXPECT_THAT(JSONReader::ReadError(), ::testing::HasSubstr("No word document"));
}

}  // namespace
