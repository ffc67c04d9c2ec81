/*
 * Lays a JSON file over a record of defaults. The error text is set on a failed read and never
 * cleared here, so callers pass in an empty one.
 */
#include "app/Settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"

namespace Quendle::App {

QUENDLE_JSON_RECORD(ProgramSettings, liveBaseUrl, stagingBaseUrl, releaseBuild, connectTimeoutMs, totalTimeoutMs, maxAnswerBytes,
                    supportEmail, supportWebSite, videoLinks, readerStoreBase, productSiteBase)

ProgramSettings LoadSettings(const std::string& path, std::string& error) {
    ProgramSettings settings;
    if (path.empty() || !std::filesystem::exists(path)) return settings;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto read = Engine::Json::FromJsonOverwrite(text.str(), settings);
    if (!read) {
        error = "settings file " + path + " is not readable: " + read.Error();
        // A fresh record drops whatever the failed read had already put into settings.
        return ProgramSettings{};
    }
    return settings;
}

}  // namespace Quendle::App
