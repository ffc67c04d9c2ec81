// A clean hub for each test: a private temporary data folder and secret store, empty in-memory
// preferences, the repository's content, a headless player on virtual time and a log capture.
#pragma once
#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/User.h"
#include "engine/assets/AssetStore.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace HubTest {

namespace fs = std::filesystem;

inline std::string ContentRoot() {
    const char* source = std::getenv("QUENDLE_SOURCE_DIR");
    return (fs::path(source && *source ? source : QUENDLE_SOURCE_DIR_FALLBACK) / "content").string();
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quendle-hub-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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

class Hub : public ::testing::Test {
public:
    Hub() {
        Engine::Store::DataFolder::SetCurrent(temp_.Path() / "data");
        Engine::Store::SecretStore::SetInstanceFolder(temp_.Path() / "secrets");
        Engine::Store::Preferences::ResetInstance();
        Quendle::Container::FileManager::ResetIds();
        Engine::PlayerConfig config;
        config.contentRoot = ContentRoot();
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
    }
    ~Hub() override {
        player_.reset();
        Engine::Store::DataFolder::ResetCurrent();
        Engine::Store::SecretStore::ResetInstance();
        Engine::Store::Preferences::ResetInstance();
    }

    // A new player, as after a restart of the program; files and secrets stay.
    void Restart() {
        player_.reset();
        Engine::PlayerConfig config;
        config.contentRoot = ContentRoot();
        player_ = std::make_unique<Engine::HeadlessPlayer>(config);
    }

    fs::path Data() const { return temp_.Path() / "data"; }
    const fs::path& Temp() const { return temp_.Path(); }
    Engine::HeadlessPlayer& Player() { return *player_; }
    Quendle::Container::FileManager& Files() { return Quendle::Container::FileManager::Instance(); }
    Quendle::Container::User& TheUser() { return Quendle::Container::User::Instance(); }
    Quendle::Container::GlobalData& Settings() { return Quendle::Container::GlobalData::Instance(); }

    Engine::LogCapture log_;

private:
    TempFolder temp_;
    std::unique_ptr<Engine::HeadlessPlayer> player_;
};

}  // namespace HubTest
