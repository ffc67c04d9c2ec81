// User names as folder names: ordinary names unchanged, odd ones escaped, hostile ones refused.
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using Quendle::Container::UserFile;
using Quendle::Container::UserFolder;

// A name either comes back as a folder name or gives nullopt, and the cases sit in pairs around
// each boundary. Valid UTF-8 such as "José" stays as it is, while bytes that are not valid UTF-8
// are escaped one by one. "Queue.dat" is refused and "Queue.dat2" is kept, so a reserved name is
// not matched as a bare prefix.
TEST(UserFolderName, OrdinaryKeptOddEscapedHostileRefused) {
    struct Case {
        std::string name;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"amy", "amy"},
        {"Amy Rowe", "Amy Rowe"},
        {"t@school.test", "t@school.test"},
        {"learner_1-b.c", "learner_1-b.c"},
        {"José", "José"},
        {"a..b", "a..b"},
        {"...", "..."},
        {"o'brien+1", "o%27brien%2B1"},
        {"100%", "100%25"},
        {"a:b*c", "a%3Ab%2Ac"},
        {std::string("\xff\xfe", 2), "%FF%FE"},    // not UTF-8
        {std::string("\xc0\xaf", 2), "%C0%AF"},    // an overlong "/"
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"../evil", std::nullopt},
        {"a/b", std::nullopt},
        {"/etc", std::nullopt},
        {"a\\b", std::nullopt},
        {"..\\x", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"line\nbreak", std::nullopt},
        {"tab\t", std::nullopt},
        {"del\x7f", std::nullopt},
        {"c1\xc2\x85", std::nullopt},  // U+0085, a control character
        {"Queue.dat", std::nullopt},
        {"Queue.dat.corrupt-1", std::nullopt},
        {"Preferences.json", std::nullopt},
        {"Queue.dat2", "Queue.dat2"},
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(256, 'a'), std::nullopt},
        {std::string(100, '+'), std::nullopt},  // 300 bytes once escaped
    };
    // Must exist before the loop, since the refusals are logged while the names are converted. The
    // check after the loop asks only that the message appeared, not for which name.
    Engine::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(UserFolder(c.name), c.folder) << "name: " << c.name;
    EXPECT_TRUE(log.ContainsSubstring("A user name was refused as a folder name"));
}

// The names are picked to collide if "%" itself were left unescaped: "a+" becomes "a%2B", so the
// name "a%2B" has to become "a%252B", and "a%252B" moves on to "a%25252B" in turn.
TEST(UserFolderName, DifferentNamesNeverShareAFolder) {
    const std::string names[] = {"a%2B", "a+", "a%252B", "a%", "a%25", "a'", "a%27", "ab", "aB"};
    std::set<std::string> folders;
    for (const auto& name : names) {
        auto folder = UserFolder(name);
        // An assertion, not an expectation, because the next line dereferences the optional.
        ASSERT_TRUE(folder) << name;
        EXPECT_TRUE(folders.insert(*folder).second) << name << " -> " << *folder;
    }
}

// The user part goes through the same escaping as a folder name, while the file part must be a
// plain name. A refusal of either part refuses the whole path.
TEST(UserFolderName, UserFilesArePlainFileNamesInTheUserFolder) {
    Engine::LogCapture log;
    EXPECT_EQ(UserFile("amy", "RewardsStage1.json"), std::filesystem::path("amy/RewardsStage1.json"));
    EXPECT_EQ(UserFile("o'brien", "x.json"), std::filesystem::path("o%27brien/x.json"));
    EXPECT_EQ(UserFile("amy", "../x.json"), std::nullopt);
    EXPECT_EQ(UserFile("amy", ".."), std::nullopt);
    EXPECT_EQ(UserFile("amy", ""), std::nullopt);
    EXPECT_EQ(UserFile("../amy", "x.json"), std::nullopt);
}

}  // namespace
