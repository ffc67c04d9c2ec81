// The sample content under content/Assets has every level of the hub's four maps and passes
// every document check, and the reader loads it through the asset store
// under either build's prefix.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "Submodules/QDL_WB/DocumentChecks.h"
#include "Submodules/QDL_WB/tests/ReaderFixture.h"
#include "_PROJECT/tests/MapLevels.h"
#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/store/Files.h"

using namespace Quendle::WordBuilder;
using namespace WordBuilderTests;
using ::testing::IsEmpty;

namespace {

// Checks the sample documents in two ways. The plain tests parse the JSON straight from the source
// tree with ContentFile and ReadDocument and hand the result to the document checks, first for the
// real content and then for small levels built to break one named rule. The SampleReadTest cases
// instead run the reader's routine on a headless player. The reader keeps its state in statics, so
// each read there is judged by what it leaves behind, and the fixture resets it around each test.
// The prefix ends in a slash because file names are appended directly.
const std::string kPrefix = "Assets/Submodules/QDL_WB/Resources_moved/";

// A file that cannot be read is recorded as a failure, yet the caller still gets an empty string
// and goes on, because a function that returns a value cannot use ASSERT.
std::string ContentFile(const std::string& key) {
    auto text = Engine::Store::Files::Read(SourceDir() + "/content/" + key);
    EXPECT_TRUE(text) << key << ": " << text.Error();
    return text ? *text : std::string();
}

// A failed parse records the error and yields a default document, so one broken file does not stop
// the checks on the other stages.
template <typename T>
T ReadDocument(const std::string& key) {
    auto parsed = Engine::Json::FromJson<T>(ContentFile(key));
    EXPECT_TRUE(parsed) << key << ": " << parsed.Error();
    return parsed ? *parsed : T{};
}

bool IsContentFile(const std::string& key) { return Engine::Store::Files::IsFile(SourceDir() + "/content/" + key); }

TEST(WordBuilderSampleContent, EveryLevelOfTheMapsPassesEveryDocumentCheck) {
    for (int stage : {1, 2, 3, 4}) {
        SCOPED_TRACE(stage);
        auto words = ReadDocument<JsonLevels>(kPrefix + Engine::Format("stage{0}.json", stage));
        auto keyboard = ReadDocument<JsonKeyboard>(kPrefix + Engine::Format("keyboard_stage{0}.json", stage));
        ContentCheckOptions options;
        options.stage = stage;
        options.levels = QuendleTest::MapLevels(stage);
        options.soundsOfLevel = QuendleTest::StageTwoSoundLists();
        EXPECT_THAT(CheckWordDocument(words, keyboard, options), IsEmpty());
        // The equal count makes a level missing from the document, or one beyond the map's, fail
        // here.
        EXPECT_EQ(words.levels.size(), options.levels.size());
        // Every picture and clip the word document names is there, and a word of several claps
        // has a clip for each clap (its clip's key before the first "." and the clap's number).
        for (const auto& level : words.levels)
            for (const auto& w : level.word_list) {
                EXPECT_TRUE(IsContentFile(w.image_file)) << w.image_file;
                EXPECT_TRUE(IsContentFile(w.sound_file)) << w.sound_file;
                // The test on claps sits in the loop condition, so a word of one clap asks for no
                // numbered clips.
                for (int clap = 1; w.claps > 1 && clap <= w.claps; ++clap) {
                    // For two claps, "a/sun.wav" gives "a/sun1" and "a/sun2", without an
                    // extension. The cut is at the first dot of the whole key, so a dot in a
                    // folder name would cut it there.
                    auto key = w.sound_file.substr(0, w.sound_file.find('.')) + std::to_string(clap);
                    EXPECT_TRUE(IsContentFile(key)) << key;
                }
            }
    }
    // Here each keyboard is judged on its own, apart from the words, and the clip of each vowel
    // and consonant key must exist.
    for (int stage = 1; stage <= 4; ++stage) {
        auto keyboard = ReadDocument<JsonKeyboard>(kPrefix + Engine::Format("keyboard_stage{0}.json", stage));
        EXPECT_THAT(CheckKeyboardDocument(keyboard), IsEmpty()) << stage;
        for (const auto* keys : {&keyboard.vowels, &keyboard.consonants})
            for (const auto& k : *keys) EXPECT_TRUE(IsContentFile(k.sound)) << k.sound;
    }
}

// Each case feeds CheckWordDocument one level and looks for a fragment of the expected message, so
// rewording a message there means changing the table here.
TEST(WordBuilderDocumentChecks, ReportTheRulesTheLevelFlowReliesOn) {
    // One consonant group of five spellings (the vowels sit in it too: only the keys matter here),
    // and a split spelling labelled "i_e".
    JsonKeyboard keyboard;
    // The order matters: "sh" stands before "n", so making only s, a, t and n active puts an
    // active spelling after an inactive one. All five active exceed the pop-up's limit of four.
    for (const char* k : {"s", "a", "t", "sh", "n"}) keyboard.consonants.push_back(JsonKey{k, k, 6, "x.wav", "", "", ""});
    keyboard.vowels.push_back(JsonKey{"i-e", "i_e", 3, "x.wav", "long", "middle", "common"});
    // The level number is 1 to match the options given in the loop below. All six keys of the
    // keyboard are active unless active() replaces them.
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
        // One category per key keeps the two lists the same length. The keys were copied rather
        // than moved above, since their count is still needed here.
        j.categories.assign(keys.size(), "C_BEG");
        j.image_file = "pic.png";
        j.sound_type = std::move(sound);
        return j;
    };
    auto claps = [](JsonWord w, int n) {
        w.claps = n;
        return w;
    };
    auto active = [](JsonLevel l, std::vector<std::string> keys) {
        l.active_keys = std::move(keys);
        return l;
    };
    // In the sounding text each digit codes one key and commas part the claps. So "121" for s,
    // i-e, n codes the split spelling 2 where 3 is due, "131" puts the 3 on a plain "a", and "13"
    // ends the clap on the split spelling with no sound after it.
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
        {"three claps where stage 2 offers two", 2, level({claps(word(0, "satsatsat", "111,111,111", {"s", "a", "t", "s", "a", "t", "s", "a", "t"}, "sh"), 3)}),
         "3 claps, stage 2 offers the clap buttons 1 to 2"},
        {"two claps on stage 1", 1, level({claps(word(0, "satsat", "111,111", {"s", "a", "t", "s", "a", "t"}), 2)}),
         "stage 1 offers the clap buttons 1 to 1"},
        {"a long code on stage 1", 1, level({word(0, "shin", "211", {"sh", "i", "n"})}), "only the Short code"},
        {"six sounds in a clap", 3, level({word(0, "sassat", "111111", {"s", "a", "s", "s", "a", "t"})}), "6 sounds in a clap"},
        {"a split spelling not coded 3", 2, level({word(0, "sine", "121", {"s", "i-e", "n"}, "sh")}), "\"i-e\" is not coded 3"},
        {"a code 3 on a plain key", 2, level({word(0, "sat", "131", {"s", "a", "t"}, "sh")}), "code 3 on \"a\""},
        {"an active spelling after an inactive one", 2, active(level({word(0, "sat", "111", {"s", "a", "t"}, "sh")}), {"s", "a", "t", "n"}),
         "active \"n\" after the inactive \"sh\""},
        {"five spellings shown in one group", 2, level({word(0, "sat", "111", {"s", "a", "t"}, "sh")}),
         "shows 5 spellings, a pop-up holds at most 4"},
    };
    for (const auto& c : cases) {
        JsonLevels doc;
        doc.stage = c.stage;
        doc.levels = {c.level};
        ContentCheckOptions options;
        options.stage = c.stage;
        options.levels = {1};
        // The word with the sound "ee" is reported because only "sh" and "ch" are listed.
        options.soundsOfLevel = {{"sh", "ch"}};
        auto problems = CheckWordDocument(doc, keyboard, options);
        // One match is enough: a level this short can break further rules, such as the expected
        // twelve words, and those messages are let pass.
        EXPECT_THAT(problems, ::testing::Contains(::testing::HasSubstr(c.problem))) << c.name;
    }
}

// Reads stage 1, level 2 and stage 2, level 1 through the asset store, as a word scene does.
struct SampleReadTest : ReaderTest {
    // Has no behaviour of its own; it only gives the tests a component to start the reader's
    // routine on.
    struct Reader : Engine::Behaviour {};

    // The override is set before any read, as it decides which prefix the keys get. The content
    // root must hold the documents under that same prefix.
    void ReadAndCheck(bool inHub, const std::filesystem::path& contentRoot) {
        GlobalData::OverrideInSuperProject(inHub);
        Engine::HeadlessPlayer player(Engine::PlayerConfig{1.0 / 60.0, contentRoot.string()});
        auto& host = Engine::GameObject::Create("Reader").AddComponent<Reader>();
        struct Case {
            int stage, level;
            std::string sound;
            std::string first, last;
            int subLevel;
            int words;
        } cases[] = {{1, 2, "", "mat", "mum", 0, 12},
                     {2, 1, "th", "ship", "string", 24, 48},
                     {2, 9, "igh", "bike", "sunlight", 24, 36},
                     {1, 11, "", "cat", "doll", 0, 12},
                     {2, 14, "allaw", "ball", "draw", 0, 12}};
        // The cases move between stages 1 and 2 on the same static reader, so words or a position
        // left over from the previous read would show up as a mismatch.
        for (const auto& c : cases) {
            auto read = host.StartRoutine(JSONReader::ReadInJSONWordsFor(c.stage, c.level, c.sound));
            // The routine advances only while the player runs frames, so the wait drives it, for
            // at most five seconds of the player's time.
            ASSERT_TRUE(player.RunUntil([&] { return !read.IsRunning(); }, 5));
            ASSERT_EQ(JSONReader::ReadError(), "");
            // This must stop the case on a mismatch: the next lines take the first and last word,
            // which is undefined on an empty list. Each row expects at least 12.
            ASSERT_EQ(JSONReader::NumSubLevels(), c.words);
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
    // Leftovers must go first, since copy_file fails when the target already exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Assets/Resources_moved");
    // Stages 1 and 2 are enough, as the cases in ReadAndCheck use no others.
    for (const char* name : {"stage1.json", "keyboard_stage1.json", "stage2.json", "keyboard_stage2.json"})
        std::filesystem::copy_file(SourceDir() + "/content/" + kPrefix + name, root / "Assets/Resources_moved" / name);
    ReadAndCheck(false, root);
    // Reached even when an ASSERT in ReadAndCheck fails, because that returns only from the
    // helper.
    std::filesystem::remove_all(root);
}

TEST_F(SampleReadTest, ADocumentThatDoesNotLoadGivesNoPlay) {
    // A content folder with stage 1's documents only.
    auto root = std::filesystem::temp_directory_path() / "qdl-wb-stage1-only";
    // A failed ASSERT further down leaves the test before its last line, so the folder can still
    // be there from an earlier run.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / kPrefix);
    for (const char* name : {"stage1.json", "keyboard_stage1.json"})
        std::filesystem::copy_file(SourceDir() + "/content/" + kPrefix + name, root / kPrefix / name);
    Engine::HeadlessPlayer player(Engine::PlayerConfig{1.0 / 60.0, root.string()});
    auto& host = Engine::GameObject::Create("Reader").AddComponent<Reader>();
    // A good read comes first so that the reader holds twelve words; otherwise the empty lists
    // expected after the failed read would prove nothing.
    auto good = host.StartRoutine(JSONReader::ReadInJSONWordsFor(1, 1, ""));
    ASSERT_TRUE(player.RunUntil([&] { return !good.IsRunning(); }, 5));
    ASSERT_EQ(JSONReader::NumSubLevels(), 12);

    // Capturing starts after the good read, so the message looked for below can only come from the
    // failing one.
    Engine::LogCapture log;
    auto missing = host.StartRoutine(JSONReader::ReadInJSONWordsFor(3, 1, ""));  // no stage-3 word document
    // A failed load must still end the routine, or a scene waiting on it would hang.
    ASSERT_TRUE(player.RunUntil([&] { return !missing.IsRunning(); }, 5));
    // Nothing of stage 1 may remain: words, active keys and document text are all gone, and the
    // error text, empty after a good read, now tells why.
    EXPECT_THAT(JSONReader::Words(), IsEmpty());
    EXPECT_THAT(JSONReader::ActiveKeys(), IsEmpty());
    EXPECT_FALSE(JSONReader::JsonFileWords().has_value());
    EXPECT_TRUE(log.ContainsSubstring("Failed to load the word document")) << log.Dump();
    EXPECT_THAT(JSONReader::ReadError(), ::testing::HasSubstr("No word document"));
    std::filesystem::remove_all(root);
}

}  // namespace
