// A clean hub for each test: a private temporary data folder and secret store, empty in-memory
// preferences, the repository's content, a headless player on virtual time and a log capture.
#pragma once
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "_PROJECT/tests/TestSupport.h"
#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace HubTest {

namespace fs = std::filesystem;
using QuendleTest::ContentRoot;
using QuendleTest::Slurp;
using QuendleTest::Spit;
using QuendleTest::TempFolder;

// Names in a folder, sorted.
inline std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every regular file under a folder, with its bytes.
inline std::vector<std::pair<fs::path, std::string>> AllFiles(const fs::path& folder) {
    std::vector<std::pair<fs::path, std::string>> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file(error)) files.emplace_back(it->path(), Slurp(it->path()));
    return files;
}

class Hub : public QuendleTest::StoreTest {
public:
    Hub() : StoreTest("quendle-hub") { Quendle::Container::FileManager::ResetIds(); }
    // The player goes while the log capture still listens.
    ~Hub() override { ClosePlayer(); }

    Quendle::Container::FileManager& Files() { return Quendle::Container::FileManager::Instance(); }
    Quendle::Container::GlobalData& Settings() { return Quendle::Container::GlobalData::Instance(); }

    Engine::LogCapture log_;
};

}  // namespace HubTest
