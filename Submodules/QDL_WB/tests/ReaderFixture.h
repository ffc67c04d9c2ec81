// Shared set-up of the Word Builder tests: a clean reader, module settings and preferences,
// a signed-in name, and small documents written inline.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Submodules/QDL_WB/GlobalData.h"
#include "Submodules/QDL_WB/JSONReader.h"
#include "engine/core/Log.h"
#include "engine/store/Preferences.h"

namespace WordBuilderTests {

inline std::string SourceDir() {
    const char* dir = std::getenv("QUENDLE_SOURCE_DIR");
    return dir ? dir : ".";
}

// One word record as the document writes it.
inline std::string Word(int id, const std::string& word, const std::string& sounding, const std::string& keys,
                        const std::string& categories, const std::string& sound = "", int claps = 1,
                        const std::string& soundFile = "") {
    return "{\"id\":" + std::to_string(id) + ",\"word\":\"" + word + "\",\"claps\":" + std::to_string(claps) +
           ",\"sounding\":\"" + sounding + "\",\"word_building\":" + keys + ",\"image_file\":\"pic/" + word +
           ".png\",\"sound_file\":\"" + soundFile + "\",\"sound_type\":\"" + sound + "\",\"categories\":" + categories +
           "}";
}

struct ReaderTest : ::testing::Test {
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Quendle::WordBuilder::JSONReader::ResetForTests();
        Quendle::WordBuilder::GlobalData::ResetForTests();
        Engine::Store::Preferences::ResetInstance();
        Prefs().SetString("CurrentUsername", "amy");
    }
    void TearDown() override {
        Quendle::WordBuilder::JSONReader::ResetForTests();
        Quendle::WordBuilder::GlobalData::ResetForTests();
        Engine::Store::Preferences::ResetInstance();
    }
    static Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

    // Puts the text in as the word document and selects the level, as a read does.
    static bool Select(int stage, int level, std::string text) {
        using Quendle::WordBuilder::JSONReader;
        JSONReader::SetStage(stage);
        JSONReader::SetCurLevel(level);
        JSONReader::SetJsonFileWords(std::move(text));
        return JSONReader::SelectLevel();
    }
};

}  // namespace WordBuilderTests
