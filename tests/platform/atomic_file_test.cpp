// Saving safely: a save reaches the file a symbolic link names, never replaces
// a read-only file or one that is no regular file, gives new files the user's
// umask, keeps a replaced file's owner and group as far as the saver may, and
// leaves nothing behind when it is killed.
#include "platform/file.h"
#include "tests/support/saved_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::FolderNames;
using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

// Gives the permission bits together with set-user-ID, set-group-ID and sticky, following links to
// the file behind them. A failed stat also gives 0, so a missing file reads the same as one with
// mode 0000.
unsigned ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs a whole save. The && chain stops at the first failure, so a refused target is never written
// to and a short write is never committed. The size passes through int, so the bytes must fit one.
bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    TAtomicFile file(path);
    const int size = static_cast<int>(bytes.size());
    return file.Handle() >= 0 && FileWrite(file.Handle(), bytes.data(), size) == size && file.Commit();
}

// Sets the umask for the life of the object.
class UmaskFor {
public:
    // umask returns the mask it replaces, so one call both sets the new mask and saves the old.
    // The mask belongs to the whole process, not just to this scope.
    explicit UmaskFor(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskFor() { ::umask(old_); }

private:
    mode_t old_;
};

} // namespace

TEST(AtomicFile, ASaveThroughASymbolicLinkWritesWhereTheLinkPoints)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link name, what it holds ("@" is the folder)
        std::string real;                                       // the file that must receive the bytes
        bool realExists;
    };
    const Case cases[] = {
        {"relative link", {{"plan.prt", "real.prt"}}, "real.prt", true},
        {"absolute link", {{"plan.prt", "@/real.prt"}}, "real.prt", true},
        {"link to a link", {{"plan.prt", "mid.prt"}, {"mid.prt", "real.prt"}}, "real.prt", true},
        {"link into another folder", {{"plan.prt", "sub/real.prt"}}, "sub/real.prt", true},
        {"dangling link", {{"plan.prt", "sub/real.prt"}}, "sub/real.prt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Made in every case, so the dangling link lacks only its file and the save can create it
        // there.
        fs::create_directory(dir.File("sub"));
        const std::string real = dir.File(c.real);
        if (c.realExists) {
            WriteAll(real, "old plan");
            ::chmod(real.c_str(), 0640);
        }
        for (const auto& [link, to] : c.links) {
            // A leading @/ stands for the temporary folder: "@/real.prt" becomes the absolute path
            // of real.prt. Other targets are stored as written, and the system resolves them from
            // the folder that holds the link.
            const std::string target = to.rfind("@/", 0) == 0 ? dir.File(to.substr(2)) : to;
            fs::create_symlink(target, dir.File(link));
        }
        const std::vector<std::string> before = FolderNames(dir.Path());
        const std::vector<std::string> subBefore = FolderNames(dir.File("sub"));

        ASSERT_TRUE(WriteAtomically(dir.File("plan.prt"), "new plan"));

        // is_symlink looks at the link itself. A save that renamed its new file over plan.prt
        // would leave a regular file here and the old bytes in the real one.
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
        EXPECT_EQ(ReadAll(real), "new plan");
        if (c.realExists) {
            EXPECT_EQ(ModeOf(real), 0640u);
        }
        // Nothing else appeared or went away in either folder.
        std::vector<std::string> expected = before, subExpected = subBefore;
        // In the dangling case sub starts empty, so the appended name is the entire list and no
        // sorting is needed.
        if (!c.realExists) subExpected.push_back("real.prt");
        EXPECT_EQ(FolderNames(dir.Path()), expected);
        EXPECT_EQ(FolderNames(dir.File("sub")), subExpected);
    }
}

// Tries a bare object, a whole save and a copy. There is no skip for root, so the refusal is
// expected even where the kernel would let the user write past the mode bits.
TEST(AtomicFile, AReadOnlyFileIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        unsigned mode;
        bool throughLink;
    };
    const Case cases[] = {
        {"read-only for everyone", 0444, false},
        {"no permissions at all", 0000, false},
        {"read-only, reached through a link", 0444, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string real = dir.File("plan.prt");
        WriteAll(real, "old plan");
        ::chmod(real.c_str(), c.mode);
        const std::string path = c.throughLink ? dir.File("link.prt") : real;
        if (c.throughLink) fs::create_symlink("plan.prt", path);
        const std::vector<std::string> before = FolderNames(dir.Path());

        TAtomicFile file(path);
        EXPECT_EQ(file.Handle(), -1);
        EXPECT_FALSE(file.Commit());
        EXPECT_FALSE(WriteAtomically(path, "new plan"));
        // Source and target are the same file here, so a copy that truncated its target first
        // would lose the old plan.
        EXPECT_FALSE(CopyFile(dir.File("plan.prt"), path, false));

        ::chmod(real.c_str(), 0644); // so that the test can read it back
        EXPECT_EQ(ReadAll(real), "old plan");
        EXPECT_EQ(FolderNames(dir.Path()), before);
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(path));
        }
    }
}

TEST(AtomicFile, ATargetThatIsNoRegularFileIsRefusedAndStays)
{
    const struct {
        const char* name;
        bool socket; // else a pipe
        bool throughLink;
    } cases[] = {
        {"a named pipe", false, false},
        {"a named pipe reached through a link", false, true},
        {"a socket", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string real = dir.File("plan.prt");
        int listener = -1;
        if (c.socket) {
            listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path has a fixed size and copy adds no terminator. The strict comparison leaves
            // at least one byte of the zeroed address after the path to end it.
            ASSERT_LT(real.size(), sizeof address.sun_path);
            real.copy(address.sun_path, real.size());
            ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        } else {
            ASSERT_EQ(::mkfifo(real.c_str(), 0666), 0);
        }
        const std::string path = c.throughLink ? dir.File("link.prt") : real;
        if (c.throughLink) fs::create_symlink("plan.prt", path);
        // A readable regular file, so that the source gives the copy below no reason to fail. It
        // is made before the listing, which therefore includes it.
        WriteAll(dir.File("other.prt"), "other plan");
        const std::vector<std::string> before = FolderNames(dir.Path());

        TAtomicFile file(path);
        EXPECT_EQ(file.Handle(), -1);
        EXPECT_FALSE(file.Commit());
        EXPECT_FALSE(WriteAtomically(path, "new plan"));
        EXPECT_FALSE(CopyFile(dir.File("other.prt"), path, false));

        // The type is checked without opening the file, since opening a pipe for reading with no
        // writer would block the test.
        EXPECT_EQ(fs::status(real).type(), c.socket ? fs::file_type::socket : fs::file_type::fifo);
        EXPECT_EQ(FolderNames(dir.Path()), before);
        if (listener >= 0) ::close(listener);
    }
}

// In a shared folder a plan belongs to its owner and the team's group: a save
// by root keeps both, a save by another member of the group keeps the group
// (the owner becomes the saver, who may give no file away), and a saver of
// neither keeps the file as a new one of theirs. The mode stays throughout.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerAndGroupAsFarAsTheSaverMay)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    constexpr uid_t kOwner = 1000, kOther = 1001;
    constexpr gid_t kTeam = 2000, kOtherGroup = 1001;
    const struct {
        const char* name;
        bool asRoot;
        bool inTeam;
        uid_t owner;
        gid_t group;
    } cases[] = {
        {"root", true, true, kOwner, kTeam},
        {"another member of the group", false, true, kOther, kTeam},
        {"a user outside the group", false, false, kOther, kOtherGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ::chmod(dir.Path().c_str(), 0755);
        // Mode 0777 on the folder lets savers who don't own it create and rename files inside, and
        // 0666 on the file makes it writable for the user outside the group. Without these, the
        // saves not made by root could fail for lack of permission.
        const std::string folder = dir.File("shared");
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), kOwner, kTeam), 0);
        ::chmod(folder.c_str(), 0777);
        const std::string path = folder + "/plan.prt";
        WriteAll(path, "old plan");
        ASSERT_EQ(::chown(path.c_str(), kOwner, kTeam), 0);
        ::chmod(path.c_str(), 0666);

        // The save runs in a child because giving up root can't be undone, and the parent must
        // stay root to set up the next case.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!c.asRoot) {
                // The team is only a supplementary group; the main group set below is 1001 for
                // both users. A new file of the member would start in group 1001, so group 2000 on
                // the result shows that the save restored it.
                const gid_t groups[] = {c.inTeam ? kTeam : kOtherGroup};
                // Groups go first, since after setuid the process no longer has the right to
                // change them. Exit code 2 marks a failed switch of user, apart from 1 for a
                // failed save.
                if (::setgroups(1, groups) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOther) != 0) ::_exit(2);
            }
            ::_exit(WriteAtomically(path, "new plan") ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);

        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(ReadAll(path), "new plan");
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"plan.prt"});
    }
}

TEST(AtomicFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    struct Case {
        mode_t umask;
        int existingMode; // -1: no file there before
        unsigned expected;
    };
    // New files get 0666 without the umask's bits: mask 027 gives 0640. Replaced files keep their
    // mode whatever the mask, so 0664 survives 077 and 0600 isn't widened by mask 0.
    const Case cases[] = {
        {022, -1, 0644}, {027, -1, 0640},   {077, -1, 0600}, {0, -1, 0666},
        {002, -1, 0664}, {077, 0664, 0664}, {0, 0600, 0600}, {022, 0755, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask << " existing " << c.existingMode);
        TempDir dir;
        const std::string path = dir.File("plan.prt");
        if (c.existingMode >= 0) {
            WriteAll(path, "old");
            ::chmod(path.c_str(), static_cast<mode_t>(c.existingMode));
        }
        // Set only after the old file is in place, and declared after the folder, so the former
        // mask is back before dir is destroyed.
        UmaskFor mask(c.umask);
        ASSERT_TRUE(WriteAtomically(path, "new"));
        EXPECT_EQ(ModeOf(path), c.expected);
        EXPECT_EQ(ReadAll(path), "new");
    }
}

TEST(AtomicFile, ANameOfTheLongestLengthIsSavedAndLeavesNothingElse)
{
    testsupport::WithEachKindOfTempFile([](bool) {
        TempDir dir;
        // 255 bytes is the longest name that common Linux file systems take, so a temporary name
        // made by adding to this one would be too long to create.
        const std::string name(255, 'p');
        ASSERT_TRUE(WriteAtomically(dir.File(name), "first"));
        ASSERT_TRUE(WriteAtomically(dir.File(name), "second"));
        EXPECT_EQ(ReadAll(dir.File(name)), "second");
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{name});
    });
}

TEST(AtomicFile, ASaveKilledMidwayLeavesNothingAfterTheNextSave)
{
    // Without unnamed temporary files a killed save leaves its named one behind
    // until the next save into the folder.
    testsupport::WithEachKindOfTempFile([](bool named) {
        TempDir dir;
        const std::string path = dir.File("plan.prt");
        WriteAll(path, "old plan");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TAtomicFile file(path);
            // One mebibyte, flushed below, so the kill meets a save that has already written data.
            // SIGKILL can't be caught, so neither Commit nor the destructor runs.
            const std::string block(1 << 20, 'n');
            FileWrite(file.Handle(), block.data(), static_cast<int>(block.size()));
            FileFlush(file.Handle());
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadAll(path), "old plan");
        // A named temporary file stays beside plan.prt, which makes two entries. An unnamed one
        // has no entry in the folder, and the system frees it when the process ends.
        EXPECT_EQ(FolderNames(dir.Path()).size(), named ? 2u : 1u);

        ASSERT_TRUE(WriteAtomically(path, "new plan"));
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"plan.prt"});
        EXPECT_EQ(ReadAll(path), "new plan");
    });
}

// The counterpart to the killed save: clearing leftovers must tell a dead save's file from one
// still in use. Both targets share a folder, so with named files the second save meets the first
// one's while it is open.
TEST(AtomicFile, ASaveUnderWayKeepsItsTemporaryFileWhenAnotherSaveStarts)
{
    testsupport::WithEachKindOfTempFile([](bool) {
        TempDir dir;
        TAtomicFile first(dir.File("a.prt"));
        ASSERT_GE(first.Handle(), 0);
        FileWrite(first.Handle(), "first", 5);
        ASSERT_TRUE(FileFlush(first.Handle()));
        ASSERT_TRUE(WriteAtomically(dir.File("b.prt"), "second"));
        EXPECT_TRUE(first.Commit());
        EXPECT_EQ(ReadAll(dir.File("a.prt")), "first");
        EXPECT_EQ(ReadAll(dir.File("b.prt")), "second");
        EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"a.prt", "b.prt"}));
    });
}
