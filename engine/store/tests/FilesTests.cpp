/*
 * Exercises file storage at three levels: free functions that write, read, delete and set aside
 * single files, a folder object that confines paths to its root, and a background writer that
 * queues the same calls. Apart from the default root test, each test works in its own temporary
 * folder and compares what the store reports with what is found there. The background tests keep a
 * WriterRunning alive while saves are queued, and flushing or ending it is what makes the disk
 * comparable. The writer and the current data folder are shared by the whole process, so a test
 * that changes them puts them back.
 */
#include "engine/store/DataFolder.h"
#include "engine/store/Files.h"

#include "engine/core/Log.h"
#include "engine/store/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace Files = Engine::Store::Files;
using Engine::Store::DataFolder;
using StoreTest::Mode;
using StoreTest::Names;
using StoreTest::Slurp;
using StoreTest::TempFolder;

TEST(Files, AtomicWriteReplacesTheContentAndLeavesNoTemporaryFile) {
    TempFolder temp;
    fs::path file = temp / "UserData.dat";
    // The order matters: an empty text follows "first" and four bytes follow 1,048,576, so bytes
    // left over from a longer version would show. The explicit length 4 keeps the null byte,
    // without which the string would end after "a".
    const std::string contents[] = {"first", "", std::string(1 << 20, 'x'), std::string("a\0b\xff", 4), "last"};
    for (const auto& content : contents) {
        ASSERT_TRUE(Files::WriteAtomic(file, content));
        EXPECT_EQ(Slurp(file), content);
        auto read = Files::Read(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, content);
        // The whole folder is listed, so a temporary file left under any name fails the test.
        EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"UserData.dat"});
        // Checked on each pass, because a file put in place by a rename brings its own mode
        // instead of inheriting that of the file it replaces.
        EXPECT_EQ(Mode(file), 0600u);
    }
}

TEST(Files, AFailedWriteKeepsTheOldFileAndCleansUp) {
    TempFolder temp;
    // No implicit folders: the caller creates them.
    auto missing = Files::WriteAtomic(temp / "nope" / "a.dat", "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.Error().empty());
    EXPECT_FALSE(fs::exists(temp / "nope"));

    // A folder in the way of the rename: the temporary file is removed again.
    fs::create_directory(temp / "busy.dat");
    // The inner folder keeps busy.dat from being empty and lets the last check show that the
    // failed write left its contents alone.
    fs::create_directory(temp / "busy.dat" / "inner");
    EXPECT_FALSE(Files::WriteAtomic(temp / "busy.dat", "x"));
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"busy.dat"});
    EXPECT_EQ(Names(temp / "busy.dat"), std::vector<std::string>{"inner"});
}

TEST(Files, FoldersAreCreatedPrivateWithTheirParents) {
    TempFolder temp;
    ASSERT_TRUE(Files::CreateFolders(temp / "u" / "stage2"));
    EXPECT_EQ(Mode(temp / "u"), 0700u);
    EXPECT_EQ(Mode(temp / "u" / "stage2"), 0700u);
    EXPECT_TRUE(Files::CreateFolders(temp / "u" / "stage2"));  // already there

    // A plain file in the middle of the path: nothing can be created beneath it, so the call has
    // to report failure.
    StoreTest::Spit(temp / "file", "x");
    EXPECT_FALSE(Files::CreateFolders(temp / "file" / "sub"));
}

TEST(Files, DeleteAndMoveAside) {
    TempFolder temp;
    fs::path file = temp / "Queue.dat";
    auto none = Files::Delete(file);
    ASSERT_TRUE(none);
    // The result has two layers: the outer one says whether the call worked, the inner one whether
    // there was a file to remove. A missing file is therefore a success holding false.
    EXPECT_FALSE(*none);

    // Each damaged copy is kept under its own name.
    for (int n = 1; n <= 2; ++n) {
        StoreTest::Spit(file, "copy " + std::to_string(n));
        auto aside = Files::MoveAside(file);
        ASSERT_TRUE(aside) << aside.Error();
        // The number is the first one free: the first pass takes corrupt-1, and the second finds
        // that name in use and takes corrupt-2.
        EXPECT_EQ(aside->filename(), "Queue.dat.corrupt-" + std::to_string(n));
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(Slurp(temp / "Queue.dat.corrupt-1"), "copy 1");
    EXPECT_EQ(Slurp(temp / "Queue.dat.corrupt-2"), "copy 2");
    // Both passes moved the file away, so nothing is left to set aside. That is a failure here,
    // whereas Delete counts a missing file as success.
    EXPECT_FALSE(Files::MoveAside(file));

    auto removed = Files::Delete(temp / "Queue.dat.corrupt-1");
    ASSERT_TRUE(removed);
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(Files::Delete(temp.Path()));  // folders are not files
}

TEST(Files, CopyAsideKeepsTheBytesUnderAFreeNameAndLeavesTheFile) {
    TempFolder temp;
    fs::path file = temp / "Queue.dat";
    StoreTest::Spit(file, "live");
    StoreTest::Spit(temp / "Queue.dat.corrupt-1", "older copy");
    // The bytes come from the argument and not from the file. "live" and "damaged bytes" differ so
    // that the checks below can tell which of them was stored, and the copy planted as corrupt-1
    // pushes the new one to corrupt-2.
    auto aside = Files::CopyAside(file, "damaged bytes");
    ASSERT_TRUE(aside) << aside.Error();
    EXPECT_EQ(aside->filename(), "Queue.dat.corrupt-2");
    EXPECT_EQ(Slurp(*aside), "damaged bytes");
    EXPECT_EQ(Slurp(temp / "Queue.dat.corrupt-1"), "older copy");
    EXPECT_EQ(Slurp(file), "live");
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"Queue.dat", "Queue.dat.corrupt-1", "Queue.dat.corrupt-2"}));
}

// What a kill between writing a temporary file and renaming it leaves behind is swept at
// start-up, in the data folder, the users' folders and their stage folders; nothing else is.
TEST(DataFolder, SweepRemovesOnlyTheTemporaryFilesOfInterruptedWrites) {
    TempFolder temp;
    DataFolder data(temp / "data");
    ASSERT_TRUE(data.CreateFolder("amy/stage1"));
    ASSERT_TRUE(data.CreateFolder("amy.tmp-0123456789ab"));  // a user's folder that merely looks like one
    // One leftover at each depth: the root, a user's folder and a stage folder. Each name ends in
    // ".tmp-" and twelve lowercase hex digits.
    const char* leftovers[] = {"Queue.dat.tmp-0123456789ab", "amy/UserData.dat.tmp-abcdef012345",
                               "amy/stage1/GameScoreData.dat.tmp-00112233aabb"};
    // Near misses that must survive: no suffix at all, letters that are not hex, thirteen digits
    // instead of twelve, uppercase digits, and an ordinary file inside a folder whose own name
    // matches.
    const char* kept[] = {"Queue.dat", "amy/notes.tmp-xyz", "amy/stage1/a.tmp-0123456789abc", "amy/stage1/b.tmp-0123456789AB",
                          "amy.tmp-0123456789ab/UserData.dat"};
    for (auto* name : leftovers) StoreTest::Spit(temp / "data" / name, "partial");
    for (auto* name : kept) StoreTest::Spit(temp / "data" / name, "whole");
    // The link's name matches the pattern exactly, so only its being a link spares it. Its target
    // is the Queue.dat that must be kept as well.
    ASSERT_EQ(::symlink("Queue.dat", (temp / "data" / "link.tmp-0123456789ab").c_str()), 0);

    EXPECT_EQ(data.SweepTemporaries(), 3);
    for (auto* name : leftovers) EXPECT_FALSE(fs::exists(temp / "data" / name)) << name;
    for (auto* name : kept) EXPECT_EQ(Slurp(temp / "data" / name), "whole") << name;
    EXPECT_TRUE(fs::is_symlink(temp / "data" / "link.tmp-0123456789ab"));
    // The result counts the files removed, so a second sweep finds nothing more to do.
    EXPECT_EQ(data.SweepTemporaries(), 0);
}

TEST(DataFolder, PathsStayUnderTheRoot) {
    TempFolder temp;
    fs::path root = temp / "data";
    fs::create_directory(root);
    fs::create_directory(temp / "outside");
    fs::create_directory(root / "inner");
    fs::create_directory_symlink(temp / "outside", root / "exit");
    // Unlike exit, this link stays inside the root. It shows that links are judged by where they
    // lead and are not refused as such.
    fs::create_directory_symlink(root / "inner", root / "alias");
    // Links further down, under a real folder: one to a folder outside, one to a file there.
    fs::create_directory_symlink(temp / "outside", root / "inner" / "deep");
    StoreTest::Spit(temp / "outside" / "secret.dat", "secret");
    fs::create_symlink(temp / "outside" / "secret.dat", root / "inner" / "leak.dat");
    DataFolder data(root);

    struct Case {
        std::string path;
        std::optional<fs::path> resolved;  // none = refused
    };
    // A path is accepted when it stays inside once its dots are worked out, even if ann does not
    // exist, and it keeps the link's name: alias/x.dat is not rewritten to inner/x.dat. The
    // sibling data2 catches a plain text comparison, since its path begins with that of data. The
    // length 12 keeps the null byte, at which a system call would cut the path to "ann".
    // alias/deep passes through two links before it leaves the root.
    const Case cases[] = {
        {"ann/Token.dat", root / "ann" / "Token.dat"},
        {"./ann//stage2/", root / "ann" / "stage2"},
        {"ann/../bob/UserData.dat", root / "bob" / "UserData.dat"},
        {(root / "Queue.dat").string(), root / "Queue.dat"},
        {"", root},
        {"alias/x.dat", root / "alias" / "x.dat"},
        {"../outside/x.dat", std::nullopt},
        {"ann/../../outside/x.dat", std::nullopt},
        {"..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {(temp / "data2" / "x").string(), std::nullopt},
        {std::string("ann\0/../../x", 12), std::nullopt},
        {"exit/x.dat", std::nullopt},
        {"exit", std::nullopt},
        {"inner/deep/x.dat", std::nullopt},
        {"alias/deep", std::nullopt},
        {"inner/leak.dat", std::nullopt},
        {"inner/x.dat", root / "inner" / "x.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so that the entry counts below belong to this path alone.
        Engine::LogCapture log;
        auto resolved = data.Resolve(c.path);
        if (c.resolved) {
            ASSERT_TRUE(resolved) << resolved.Error();
            EXPECT_EQ(*resolved, *c.resolved);
            EXPECT_TRUE(log.Entries().empty()) << log.Dump();
            continue;
        }
        EXPECT_FALSE(resolved);
        // Counted straight after Resolve, before the operations below run under the same capture.
        ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Entries()[0].level, Engine::LogLevel::Error);
        // Every operation refuses it, and nothing appears outside.
        EXPECT_FALSE(data.WriteAtomic(c.path, "x"));
        EXPECT_FALSE(data.CreateFolder(c.path));
        EXPECT_FALSE(data.Read(c.path));
        EXPECT_FALSE(data.Delete(c.path));
        EXPECT_FALSE(data.MoveAside(c.path));
        EXPECT_FALSE(data.Exists(c.path));
    }
    EXPECT_EQ(Names(temp / "outside"), (std::vector<std::string>{"secret.dat"}));
    EXPECT_EQ(Slurp(temp / "outside" / "secret.dat"), "secret");
    // Covers what the check on the outside folder cannot see: a data2 created next to the root.
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"data", "outside"}));
}

TEST(DataFolder, FileOperationsThroughTheRoot) {
    TempFolder temp;
    DataFolder data(temp / "data");
    EXPECT_FALSE(data.WriteAtomic("ann/UserData.dat", "x"));  // folders first
    ASSERT_TRUE(data.CreateFolder("ann/stage1"));
    // The root did not exist before, so CreateFolder made it on the way to ann/stage1, with the
    // same private mode.
    EXPECT_EQ(Mode(temp / "data"), 0700u);
    ASSERT_TRUE(data.WriteAtomic("ann/stage1/LevelScoreData.dat", "scores"));
    EXPECT_TRUE(data.IsFile("ann/stage1/LevelScoreData.dat"));
    EXPECT_TRUE(data.IsFolder("ann"));
    // A failed read becomes an empty text, which cannot equal "scores", so success needs no check
    // of its own.
    EXPECT_EQ(data.Read("ann/stage1/LevelScoreData.dat").ValueOr(""), "scores");
    EXPECT_EQ(Mode(temp / "data" / "ann" / "stage1" / "LevelScoreData.dat"), 0600u);

    // The root is never taken for a file.
    EXPECT_FALSE(data.Delete(""));
    EXPECT_FALSE(data.MoveAside(""));
    EXPECT_FALSE(data.WriteAtomic("", "x"));
    // An empty path resolves to the root without an error, so it is up to the file operations
    // themselves to refuse it.
    EXPECT_TRUE(fs::is_directory(temp / "data"));
}

TEST(DataFolder, DefaultRootFollowsXdg) {
    {
        StoreTest::ScopedEnv xdg("XDG_DATA_HOME", "/srv/xdg");
        EXPECT_EQ(DataFolder::DefaultRoot(), fs::path("/srv/xdg/quendle"));
        EXPECT_EQ(DataFolder::DefaultRoot("quendle-soundmanipulation"), fs::path("/srv/xdg/quendle-soundmanipulation"));
    }
    StoreTest::ScopedEnv home("HOME", "/home/ann");
    // Unset, empty and relative values all fall back to the folder under HOME. The cast gives the
    // list a single element type; a bare nullptr would not compile next to the texts.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        StoreTest::ScopedEnv xdg("XDG_DATA_HOME", value);
        EXPECT_EQ(DataFolder::DefaultRoot(), fs::path("/home/ann/.local/share/quendle"));
    }

    DataFolder::SetCurrent("/srv/data/");
    // The trailing slash is gone: as paths, "/srv/data/" and "/srv/data" do not compare equal.
    EXPECT_EQ(DataFolder::Current().Root(), fs::path("/srv/data"));
    DataFolder::ResetCurrent();
    EXPECT_EQ(DataFolder::Current().Root(), fs::path("/home/ann/.local/share/quendle"));
    // Ensures that no current folder worked out from the replaced HOME outlives this test.
    DataFolder::ResetCurrent();
}

}  // namespace

namespace {

// The background writer runs for the test's length and is stopped (all written) after it.
struct WriterRunning {
    WriterRunning() { Files::StartBackgroundWriter(); }
    // A failed ASSERT returns from the test at once, and the destructor still stops the writer
    // then.
    ~WriterRunning() { Files::StopBackgroundWriter(); }
};

TEST(BackgroundWriter, EverySaveIsSeenAtOnceAndOnDiskInTheOrderMadeOnceFlushed) {
    TempFolder temp;
    const fs::path scores = temp / "Score.json", queue = temp / "Queue.dat", gone = temp / "Old.json";
    StoreTest::Spit(gone, "old");
    // Declared after the temporary folder and so destroyed before it: the last queued writes still
    // find their folder.
    WriterRunning writer;
    ASSERT_TRUE(Files::BackgroundWriterRunning());
    // Many versions of one file, interleaved with another file and a delete, each read back at
    // once: a read after a save always sees the save, written to disk or not.
    for (int i = 0; i < 200; ++i) {
        // The length changes with every version, from 0 to 6000 extra characters, so a mix of two
        // versions cannot pass for one. The last, i = 199, gets 199 % 7 = 3, hence the 3000
        // characters expected after the flush.
        const std::string version = "score " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 7) * 1000, 'x');
        ASSERT_TRUE(Files::WriteAtomic(scores, version));
        ASSERT_TRUE(Files::WriteAtomic(queue, "entry " + std::to_string(i)));
        auto read = Files::Read(scores);
        ASSERT_TRUE(read);
        ASSERT_EQ(*read, version);
        ASSERT_TRUE(Files::IsFile(queue));
        // The delete is queued amid the saves. From this pass on the file must count as gone,
        // whether or not the disk has caught up.
        if (i == 100) {
            auto removed = Files::Delete(gone);
            ASSERT_TRUE(removed);
            EXPECT_TRUE(*removed);
        }
        if (i >= 100) {
            EXPECT_FALSE(Files::Exists(gone));
            EXPECT_FALSE(Files::Read(gone));
        }
    }
    // A file deleted and then written again holds the new content.
    ASSERT_TRUE(Files::Delete(queue));
    EXPECT_FALSE(Files::Exists(queue));
    ASSERT_TRUE(Files::WriteAtomic(queue, "after the delete"));
    EXPECT_EQ(*Files::Read(queue), "after the delete");

    // Taken before the flush, so it stands for the last change queued above, and Flush may not
    // return before that one is written.
    const std::uint64_t last = Files::LastQueued();
    Files::Flush();
    EXPECT_TRUE(Files::IsWritten(last));
    EXPECT_EQ(Slurp(scores), "score 199" + std::string(3000, 'x'));
    EXPECT_EQ(Slurp(queue), "after the delete");
    // These checks look at the disk itself, since a question put to Files could be answered from
    // the queue.
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"Queue.dat", "Score.json"}));
    EXPECT_EQ(Mode(scores), 0600u);
}

TEST(BackgroundWriter, WhatIsKnownFailsAtOnceAndAFailureOnDiskIsLoggedWithTheOldFileKept) {
    TempFolder temp;
    WriterRunning writer;
    Engine::LogCapture log;
    // A missing folder is known at once, as without the writer.
    EXPECT_FALSE(Files::WriteAtomic(temp / "nope" / "a.dat", "x"));
    // Joining an empty name leaves a path that ends in a slash and has no file name, which can be
    // refused before anything is queued.
    EXPECT_FALSE(Files::WriteAtomic(temp / "", "x"));
    // A folder in the way of the rename is met by the writer: logged, nothing left behind.
    fs::create_directory(temp / "busy.dat");
    fs::create_directory(temp / "busy.dat" / "inner");
    // True only means that the save was queued. The rename fails later, so the flush has to come
    // before the log is read.
    EXPECT_TRUE(Files::WriteAtomic(temp / "busy.dat", "x"));
    Files::Flush();
    EXPECT_TRUE(log.ContainsSubstring("Cannot write " + (temp / "busy.dat").string())) << log.Dump();
    EXPECT_EQ(Names(temp.Path()), std::vector<std::string>{"busy.dat"});
    EXPECT_EQ(Names(temp / "busy.dat"), std::vector<std::string>{"inner"});
}

TEST(BackgroundWriter, StoppingWritesEverythingQueuedAndTheStoreWorksOnDiskAgain) {
    TempFolder temp;
    {
        WriterRunning writer;
        // Fifty different names, so that no later version can hide a save that was lost.
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(Files::WriteAtomic(temp / ("f" + std::to_string(i)), std::to_string(i)));
    }
    EXPECT_FALSE(Files::BackgroundWriterRunning());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Slurp(temp / ("f" + std::to_string(i))), std::to_string(i));
    ASSERT_TRUE(Files::WriteAtomic(temp / "f0", "direct"));
    EXPECT_EQ(Slurp(temp / "f0"), "direct");
    // Setting a file aside or sweeping first writes what is queued.
    {
        WriterRunning writer;
        ASSERT_TRUE(Files::WriteAtomic(temp / "f1", "queued"));
        auto aside = Files::MoveAside(temp / "f1");
        ASSERT_TRUE(aside);
        // The disk already held "1" for f1. Had the move not waited for the queue, that older text
        // could have been set aside and the queued save could have brought f1 back.
        EXPECT_EQ(Slurp(*aside), "queued");
        EXPECT_FALSE(Files::Exists(temp / "f1"));
    }
}

}  // namespace
