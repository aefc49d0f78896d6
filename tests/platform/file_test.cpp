/*
 * Checks the numbered file handles, the file that replaces its target only on commit, and file
 * copying, each test in a temporary folder. The handle functions report failure by returning -1,
 * so the tests compare returned counts and positions. Contents are compared as a whole only after
 * the handle is closed or the atomic file's scope has ended, when nothing can still wait in a
 * buffer.
 */
#include "platform/file.h"
#include "tests/support/failing_reads.h"
#include "tests/support/saved_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using testsupport::TempDir;

TEST(FileHandles, MixedSingleFieldWritesReadBackInOrder)
{
    TempDir dir;
    const std::string path = dir.File("mixed.bin");
    int h = FileCreate(path);
    ASSERT_GE(h, 0);
    // Enough fields to pass through the buffer several times.
    for (int i = 0; i < 50000; ++i) {
        // A record is 4 + 8 + 1 = 13 bytes. The odd length keeps the fields from lining up with
        // power-of-two boundaries, so some fall across them.
        std::int32_t v = i * 7 - 3;
        double d = i / 3.0;
        std::uint8_t b = static_cast<std::uint8_t>(i);
        ASSERT_EQ(FileWrite(h, &v, 4), 4);
        ASSERT_EQ(FileWrite(h, &d, 8), 8);
        ASSERT_EQ(FileWrite(h, &b, 1), 1);
    }
    // Asked while the handle is still open, so bytes not yet flushed must count too: 50000 records
    // of 13 bytes make 650000.
    EXPECT_EQ(FileSize(h), 50000 * 13);
    // A read on the same handle after seeking back sees what was written.
    ASSERT_EQ(FileSeek(h, 13, soFromBeginning), 13);
    // Offset 13 is the start of record 1, whose integer is 1 * 7 - 3 = 4.
    std::int32_t v = 0;
    ASSERT_EQ(FileRead(h, &v, 4), 4);
    EXPECT_EQ(v, 4);
    FileClose(h);

    h = FileOpen(path, fmOpenRead);
    ASSERT_GE(h, 0);
    for (int i = 0; i < 50000; ++i) {
        std::int32_t rv = 0;
        double rd = 0;
        std::uint8_t rb = 0;
        ASSERT_EQ(FileRead(h, &rv, 4), 4);
        ASSERT_EQ(FileRead(h, &rd, 8), 8);
        ASSERT_EQ(FileRead(h, &rb, 1), 1);
        ASSERT_EQ(rv, i * 7 - 3);
        // An exact comparison is right here, since the eight bytes should come back unchanged.
        ASSERT_EQ(rd, i / 3.0);
        ASSERT_EQ(rb, static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(FileBytesLeft(h), 0);
    FileClose(h);
    EXPECT_EQ(testsupport::ReadAll(path).size(), 50000u * 13u);
}

TEST(FileHandles, OverwriteInTheMiddleKeepsTheRest)
{
    TempDir dir;
    const std::string path = dir.File("patch.bin");
    testsupport::WriteAll(path, std::string(200000, 'a'));
    int h = FileOpen(path, fmOpenReadWrite);
    ASSERT_GE(h, 0);
    // Bytes 100000 to 100002 are replaced without moving the rest; the later write at the end
    // makes the file 200001 bytes long.
    FileSeek(h, 100000, soFromBeginning);
    FileWrite(h, "XYZ", 3);
    FileSeek(h, 0, soFromEnd);
    FileWrite(h, "!", 1);
    FileClose(h);
    std::string expected(200000, 'a');
    expected.replace(100000, 3, "XYZ");
    expected += "!";
    EXPECT_EQ(testsupport::ReadAll(path), expected);
}

TEST(FileHandles, ReadingPastTheEndDeliversNothing)
{
    TempDir dir;
    const std::string path = dir.File("short.bin");
    testsupport::WriteAll(path, "abc");
    int h = FileOpen(path, fmOpenRead);
    ASSERT_GE(h, 0);
    char buf[8];
    // The filler shows that a short read leaves the buffer alone beyond the three bytes delivered:
    // buf[3] is still 'z'.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(FileRead(h, buf, 8), 3);
    EXPECT_EQ(std::string(buf, 4), "abcz");
    std::int32_t v = 42;
    // At the end of the file the result is 0, not -1, and the variable keeps its old value, so a
    // caller must look at the count.
    EXPECT_EQ(FileRead(h, &v, 4), 0);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(FileBytesLeft(h), 0);
    FileClose(h);
}

TEST(FileHandles, MissingFileAndBadHandles)
{
    TempDir dir;
    EXPECT_EQ(FileOpen(dir.File("none.prt"), fmOpenRead), -1);
    EXPECT_EQ(FileOpen(dir.Path(), fmOpenRead), -1); // a folder is no file
    // Creating a file does not create the folders above it.
    EXPECT_EQ(FileCreate(dir.File("no/such/folder.prt")), -1);
    char c = 0;
    EXPECT_EQ(FileRead(-1, &c, 1), -1);
    EXPECT_EQ(FileWrite(12345, &c, 1), -1);
    // An invalid handle counts as damaged, so a caller that checks only the damage flag still
    // notices a failed open.
    EXPECT_TRUE(FileIsDamaged(-1));
}

TEST(FileHandles, ReadOnlyHandleRefusesWritesAndCarriesDamage)
{
    TempDir dir;
    const std::string path = dir.File("ro.bin");
    testsupport::WriteAll(path, "1234");
    int h = FileOpen(path, fmOpenRead);
    ASSERT_GE(h, 0);
    EXPECT_EQ(FileWrite(h, "x", 1), -1);
    // The refused write does not set the flag; the explicit mark below does, and it leaves the
    // file's bytes as they were.
    EXPECT_FALSE(FileIsDamaged(h));
    FileMarkDamaged(h);
    EXPECT_TRUE(FileIsDamaged(h));
    FileClose(h);
    EXPECT_EQ(testsupport::ReadAll(path), "1234");
}

TEST(FileHandles, AtomicFileReplacesOnlyOnCommit)
{
    TempDir dir;
    const std::string path = dir.File("plan.prt");
    testsupport::WriteAll(path, "old");
    {
        // The block ends the object's life before the file is looked at, so the check covers what
        // the destructor does with uncommitted data.
        TAtomicFile f(path);
        ASSERT_GE(f.Handle(), 0);
        FileWrite(f.Handle(), "new", 3);
        // Not committed: the old file stays.
    }
    EXPECT_EQ(testsupport::ReadAll(path), "old");
    {
        TAtomicFile f(path);
        FileWrite(f.Handle(), "newer", 5);
        EXPECT_TRUE(f.Commit());
    }
    EXPECT_EQ(testsupport::ReadAll(path), "newer");
    // No temporary files are left behind.
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++count;
    EXPECT_EQ(count, 1);
    // A missing folder shows as handle -1 and a failed commit, not as an exception.
    TAtomicFile bad(dir.File("missing/x.prt"));
    EXPECT_EQ(bad.Handle(), -1);
    EXPECT_FALSE(bad.Commit());
}

TEST(FileHandles, AReusedHandleNamesTheNewFileInEveryThread)
{
    TempDir dir;
    for (char c : {'a', 'b'}) {
        const int h = FileCreate(dir.File(std::string(1, c)));
        FileWrite(h, &c, 1);
        FileClose(h);
    }
    // Each read opens the file, reads its byte and closes it again, so the
    // handle number comes back for the other file.
    const auto readFirstByte = [&](char name) {
        const int h = FileOpen(dir.File(std::string(1, name)), fmOpenRead);
        char got = 0;
        FileRead(h, &got, 1);
        FileClose(h);
        return got;
    };
    // Stays open through all the reads below. Handles opened and closed meanwhile must not disturb
    // its position, so its first read still delivers 'a'.
    const int kept = FileOpen(dir.File("a"), fmOpenRead);
    std::string inOrder;
    for (char name : {'a', 'b', 'a', 'b'}) inOrder += readFirstByte(name);
    EXPECT_EQ(inOrder, "abab");
    char other = 0;
    // Joined at once, so the byte is compared only after the thread has stored it.
    std::thread([&] { other = readFirstByte('b'); }).join();
    EXPECT_EQ(other, 'b');
    char fromKept = 0;
    EXPECT_EQ(FileRead(kept, &fromKept, 1), 1);
    EXPECT_EQ(fromKept, 'a');
    FileClose(kept);
    // Once closed, the number is refused, although the same thread has just read through it.
    EXPECT_EQ(FileRead(kept, &fromKept, 1), -1);
}

TEST(CopyFile, AFailedReadOfTheSourceFailsTheCopy)
{
    struct Case {
        const char* name;
        // The offset in the 300000-byte source at which the reads start to fail.
        std::int64_t from;
        testsupport::TFailingReads::Kind kind;
        bool targetExists;
    };
    using testsupport::TFailingReads;
    const Case cases[] = {
        {"error at the first byte", 0, TFailingReads::IoError, false},
        {"error after the first buffer", 100000, TFailingReads::IoError, false},
        {"file cut short while read", 100000, TFailingReads::EndsEarly, false},
        {"error over an older copy", 100000, TFailingReads::IoError, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string source = dir.File("~TMP");
        const std::string target = dir.File("copy.prt");
        testsupport::WriteAll(source, std::string(300000, 's'));
        if (c.targetExists) testsupport::WriteAll(target, "older copy");
        // Taken after any older copy is written. Equal names after the failure mean that neither a
        // partial target nor a temporary file was left.
        const std::vector<std::string> before = testsupport::FolderNames(dir.Path());
        {
            // The block limits the failing reads to the first copy; the later copy and comparison
            // read the source normally.
            TFailingReads failing(source, c.from, c.kind);
            // With false as the last argument an existing target is no obstacle: the later copy
            // succeeds over the older one.
            EXPECT_FALSE(CopyFile(source, target, false));
        }
        EXPECT_EQ(testsupport::FolderNames(dir.Path()), before);
        if (c.targetExists) {
            EXPECT_EQ(testsupport::ReadAll(target), "older copy");
        }
        // The same copy without the failure goes through.
        EXPECT_TRUE(CopyFile(source, target, false));
        EXPECT_EQ(testsupport::ReadAll(target), testsupport::ReadAll(source));
    }
}
