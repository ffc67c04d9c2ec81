/*
 * Exercises the record files: a struct becomes JSON, EncodeRecordFile puts a 16-byte header before
 * it, and ReadRecord undoes both and reports Ok, Missing, Corrupt or Failed. The outcomes also
 * differ in what they do to the disk: a corrupt file is moved aside with one warning, while the
 * other results leave everything in place. The fixture gives each test its own data folder with an
 * "ann" folder in it and one reference record. Damage is planted by writing raw bytes under the
 * record's name, without WriteRecord.
 */
#include "engine/store/RecordFile.h"

#include "engine/core/Log.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace RecordFixture {

// The defaults matter: a missing or corrupt file reads as UserData{}, and a field that is absent
// or has the wrong type keeps its default.
struct UserData {
    std::string username;
    std::string userRoll;
    int stage = 0;
    int unlockedLevel = 0;
    bool operator==(const UserData&) const = default;
};
// These names become the JSON keys in this order. RoundTrip looks for the exact text, so
// reordering them breaks it.
QUENDLE_JSON_RECORD(UserData, username, userRoll, stage, unlockedLevel)

}  // namespace RecordFixture

namespace {

namespace fs = std::filesystem;
using Engine::Store::DataFolder;
using Engine::Store::ReadRecord;
using Engine::Store::ReadStatus;
using Engine::Store::WriteRecord;
using RecordFixture::UserData;
using StoreTest::Names;
using StoreTest::Slurp;
using StoreTest::Spit;
using StoreTest::TempFolder;

class RecordFiles : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, which return from the function, hence EXPECT.
    RecordFiles() : data(temp / "data") { EXPECT_TRUE(data.CreateFolder("ann")); }
    fs::path Full(const char* rel) const { return temp / "data" / rel; }

    // Must stay above data: members are built in the order of declaration, and data takes its path
    // from temp.
    TempFolder temp;
    DataFolder data;
    const UserData ann{"ann", "Learner", 2, 7};
};

// The header's checksum is the standard CRC-32, so files written by earlier builds still read.
TEST(RecordFileFormat, TheChecksumIsTheStandardCrc32) {
    // "123456789" is the customary check input for CRC-32, with the known result CBF43926.
    struct Case {
        std::string body;
        std::uint32_t crc;
    } cases[] = {{"", 0x00000000u}, {"123456789", 0xCBF43926u}, {"{\"Queue\":[]}", 0x07A2FABDu}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string bytes = Engine::Store::EncodeRecordFile(c.body);
        ASSERT_EQ(bytes.size(), 16 + c.body.size());
        std::uint32_t stored = 0;
        // The checksum fills bytes 12 to 15, lowest byte first, so CBF43926 is stored as 26 39 F4
        // CB. Going through unsigned char keeps bytes from 80 up from being sign-extended over the
        // higher bits.
        for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[12 + i])) << (8 * i);
        EXPECT_EQ(stored, c.crc);
        auto body = Engine::Store::DecodeRecordFile(bytes);
        ASSERT_TRUE(body);
        EXPECT_EQ(*body, c.body);
    }
}

TEST_F(RecordFiles, RoundTrip) {
    Engine::LogCapture log;
    ASSERT_TRUE(WriteRecord(data, "ann/UserData.dat", ann));
    std::string bytes = Slurp(Full("ann/UserData.dat"));
    EXPECT_EQ(bytes.substr(0, 4), "QDAT");
    EXPECT_NE(bytes.find(R"({"username":"ann","userRoll":"Learner","stage":2,"unlockedLevel":7})"), std::string::npos);
    EXPECT_EQ(StoreTest::Mode(Full("ann/UserData.dat")), 0600u);

    auto read = ReadRecord<UserData>(data, "ann/UserData.dat");
    ASSERT_EQ(read.status, ReadStatus::Ok) << read.error;
    EXPECT_EQ(read.record, ann);

    // A second save replaces the whole record.
    UserData changed = ann;
    changed.unlockedLevel = 8;
    ASSERT_TRUE(WriteRecord(data, "ann/UserData.dat", changed));
    EXPECT_EQ(ReadRecord<UserData>(data, "ann/UserData.dat").record, changed);
    // One name after two saves: neither a temporary file nor the earlier version remains.
    EXPECT_EQ(Names(Full("ann")), std::vector<std::string>{"UserData.dat"});
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST_F(RecordFiles, MissingFileIsMissing) {
    Engine::LogCapture log;
    auto read = ReadRecord<UserData>(data, "ann/UserData.dat");
    EXPECT_EQ(read.status, ReadStatus::Missing);
    EXPECT_EQ(read.record, UserData{});
    EXPECT_TRUE(log.Entries().empty());
    // Here the folders are absent too, which still counts as Missing and not as Failed.
    EXPECT_EQ(ReadRecord<UserData>(data, "nobody/stage1/LevelScoreData.dat").status, ReadStatus::Missing);
    EXPECT_FALSE(fs::exists(Full("nobody")));  // loads create no folders
}

TEST_F(RecordFiles, DamagedFilesAreMovedAsideWithAWarning) {
    ASSERT_TRUE(WriteRecord(data, "ann/UserData.dat", ann));
    const std::string good = Slurp(Full("ann/UserData.dat"));
    using Damage = std::function<std::string(std::string)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    // Each function gets the good file and returns the bytes to plant. The checksum case leaves
    // the header alone and changes a body byte, the colon before the final 7. The last two cases
    // go through EncodeRecordFile, so their header is right and only the JSON step can refuse
    // them.
    const Case cases[] = {
        {"garbage", [](std::string) { return std::string("s3cr3t garbage, not a record"); }},
        {"empty", [](std::string) { return std::string(); }},
        {"truncated header", [](std::string b) { return b.substr(0, 10); }},
        {"truncated body", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"header only", [](std::string b) { return b.substr(0, 16); }},
        {"wrong magic", [](std::string b) { return b.replace(0, 4, "QDAX"); }},
        {"wrong version", [](std::string b) { return b.replace(4, 1, "\x02"); }},
        {"wrong checksum", [](std::string b) { return b.replace(b.size() - 3, 1, "X"); }},
        {"bytes after the body", [](std::string b) { return b + "}"; }},
        {"body not JSON", [](std::string) { return Engine::Store::EncodeRecordFile("s3cr3t {"); }},
        {"body not an object", [](std::string) { return Engine::Store::EncodeRecordFile("[1,2]"); }},
    };
    // Files moved aside pile up in the folder, so the suffix grows with each case, from .corrupt-1
    // to .corrupt-11.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string damaged = c.damage(good);
        Spit(Full("ann/UserData.dat"), damaged);
        Engine::LogCapture log;
        auto read = ReadRecord<UserData>(data, "ann/UserData.dat");
        EXPECT_EQ(read.status, ReadStatus::Corrupt);
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(read.record, UserData{});
        // Kept, byte for byte, beside the old name; the name itself is free again.
        fs::path aside = Full("ann/UserData.dat").string() + ".corrupt-" + std::to_string(++n);
        EXPECT_EQ(read.movedAside, aside);
        EXPECT_EQ(Slurp(aside), damaged);
        EXPECT_FALSE(fs::exists(Full("ann/UserData.dat")));
        ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Warning);
        EXPECT_NE(log.Entries()[0].text.find(Full("ann/UserData.dat").string()), std::string::npos);
        // Two of the planted files contain this word. The warning names the path but must not
        // quote the contents.
        EXPECT_FALSE(log.ContainsSubstring("s3cr3t")) << log.Dump();
        // Damage is reported once; after that the record reads as if it had never been saved.
        EXPECT_EQ(ReadRecord<UserData>(data, "ann/UserData.dat").status, ReadStatus::Missing);
    }
    // The next save works as usual.
    ASSERT_TRUE(WriteRecord(data, "ann/UserData.dat", ann));
    EXPECT_EQ(ReadRecord<UserData>(data, "ann/UserData.dat").record, ann);
}

TEST_F(RecordFiles, UnreadableOrRefusedPathsFailWithoutMovingAnything) {
    // A folder under the record's name cannot be read as a file, but it is not a damaged record
    // either, so it must stay where it is.
    fs::create_directory(Full("ann/UserData.dat"));
    auto folderInTheWay = ReadRecord<UserData>(data, "ann/UserData.dat");
    EXPECT_EQ(folderInTheWay.status, ReadStatus::Failed);
    EXPECT_TRUE(fs::is_directory(Full("ann/UserData.dat")));
    EXPECT_EQ(Names(Full("ann")), std::vector<std::string>{"UserData.dat"});

    // Started only now, so that the two entries counted below are those of the refused read and
    // the refused write.
    Engine::LogCapture log;
    auto escaped = ReadRecord<UserData>(data, "../UserData.dat");
    EXPECT_EQ(escaped.status, ReadStatus::Failed);
    EXPECT_FALSE(WriteRecord(data, "../UserData.dat", ann));
    // Seen from temp/data, "../UserData.dat" would land here.
    EXPECT_FALSE(fs::exists(temp / "UserData.dat"));
    ASSERT_EQ(log.Entries().size(), 2u) << log.Dump();
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.level, Engine::LogLevel::Error);
}

TEST_F(RecordFiles, WrongTypedFieldsReadAsDefaultsNotAsDamage) {
    // The encoder makes the header valid, so only the fields are odd: "two" gives stage 0, the
    // absent userRoll stays empty, and unlockedLevel after them still reads as 3.
    Spit(Full("ann/UserData.dat"),
         Engine::Store::EncodeRecordFile(R"({"username":"ann","stage":"two","unlockedLevel":3})"));
    Engine::LogCapture log;
    auto read = ReadRecord<UserData>(data, "ann/UserData.dat");
    ASSERT_EQ(read.status, ReadStatus::Ok);
    EXPECT_EQ(read.record, (UserData{"ann", "", 0, 3}));
    EXPECT_TRUE(log.ContainsSubstring("\"stage\""));
    EXPECT_TRUE(fs::exists(Full("ann/UserData.dat")));
}

}  // namespace
