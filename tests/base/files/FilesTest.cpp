/*
 * Runs the path, file, folder and lock helpers against a real file system, with failures provoked
 * by the system itself: a file size limit, a read-only disk, a killed shell. Tests that touch the
 * disk work in a TemporaryFolder of their own. What needs a small disk is skipped where the
 * process has no right to make one.
 */
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/FileLock.h"
#include "base/files/FileStream.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "support/base/SmallDisk.h"

#include "base/text/Format.h"

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

namespace base {
namespace {

using testing::ElementsAre;

TEST(Path, TakesNamesApart)
{
    EXPECT_EQ(Path::Combine("a/", "b", "c"), "a/b/c");
    EXPECT_EQ(Path::GetDirectoryName("/a"), "/");
    // The dot belongs to the folder, so the name "c" has no extension; ChangeExtension below must
    // leave that dot alone as well.
    EXPECT_EQ(Path::GetExtension("a.b/c"), "");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("a/b.c.d"), "b.c");
    EXPECT_EQ(Path::ChangeExtension("a.b/c.log", "zip"), "a.b/c.zip");
    EXPECT_EQ(Path::GetRelativePath("/a/b/", "/a/b/c/d"), "c/d");
}

TEST(Path, NamesFromOutsideCannotLeaveTheirFolder)
{
    EXPECT_EQ(Path::CombineInside("root", "a..b/c"), "root/a..b/c");
    // Beside plain climbs, the names cover an absolute path, a backslash as separator, and two
    // dots with a NUL behind them, which a system call would read as "..". The length 3 keeps that
    // NUL in the string.
    for (const std::string& name :
         std::vector<std::string>{"", "..", "../a", "a/../../b", "/etc", "..\\a", {"..\0", 3}}) {
        EXPECT_THROW(Path::CombineInside("root", name), IoError) << name;
    }
}

TEST(File, AWriteThatFailsHalfwayLeavesTheOldContent)
{
    const TemporaryFolder folder;
    const std::string path = folder / "new/save";
    File::WriteText(path, "old");

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, so it can be raised again. Of the 5000 bytes, the first 1000
    // fit and the rest are refused, much as on a disk that fills up halfway.
    const rlimit fullDisk{1000, limit.rlim_max};
    // Passing the limit raises SIGXFSZ, which by default ends the process; ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(File::WriteText(path, std::string(5000, 'x')), IoError);
    // The limit holds for the whole process, so it is restored before anything else is written.
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_EQ(File::ReadText(path), "old");
    // The save is the only file left, so the failed write has also removed its partial temporary
    // file.
    EXPECT_THAT(Directory::GetFiles(folder / "new"), ElementsAre(path));
}

TEST(File, OnAReadOnlyDiskAMissingFileIsNoErrorButAWriteIs)
{
    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    const TemporaryFolder folder;
    test::SmallDisk disk(folder / "profile", 64 * 1024);
    File::WriteText(folder / "profile/kept", "kept");
    disk.SetReadOnly(true);

    // A file that is not there gives false here too, as on a writable disk; only a file that
    // exists and cannot be removed is an error.
    EXPECT_FALSE(File::Delete(folder / "profile/never-written"));
    EXPECT_THROW(File::Delete(folder / "profile/kept"), IoError);
    EXPECT_THROW(File::WriteText(folder / "profile/kept", "new"), IoError);
    EXPECT_EQ(File::ReadText(folder / "profile/kept"), "kept");
}

/// Runs a process that begins a write of the file's temporary copy, as the helper names it, and is killed before it
/// can rename it.
void KillAWriteOf(const std::string& path)
{
    // The argument after the script becomes $0 and $$ is the shell's process id, so the copy is
    // called path.pid.tmp. SIGKILL cannot be caught, so the shell has no chance to clean up.
    const std::string script = "printf partial > \"$0.$$.tmp\"; kill -KILL $$";
    const char* const arguments[] = {"sh", "-c", script.c_str(), path.c_str(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ), 0);
    int status = 0;
    // Reaps the child as well: until then its process id would still exist, and its leftover could
    // pass for that of a running writer.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(File, TheTemporaryFileOfAKilledWriteGoesAtTheNextWriteOrTheFirstRead)
{
    const TemporaryFolder folder;
    // Carries the id of this very thread, a writer that is certainly alive.
    const std::string live = Format("{0}.{1}.tmp", folder / "read", ::gettid());
    File::WriteText(folder / "written", "old");
    // Left by an earlier run, which this process has not read yet.
    std::ofstream(folder / "read") << "old";
    for (const std::string& name : {"written", "read"}) {
        KillAWriteOf(folder / name);
        KillAWriteOf(folder / name);
    }
    // A writer that still runs keeps its own, as does a file that only looks alike.
    File::WriteText(live, "under way");
    File::WriteText(folder / "written.copy.tmp", "other");
    // Two leftovers for each of the two files, the live copy and the look-alike: 2 * 2 + 2 = 6.
    ASSERT_EQ(Directory::GetFiles(folder.Root(), "*.tmp").size(), 6U);

    // This write has to clear the leftovers of "written", and the read after it those of "read".
    File::WriteText(folder / "written", "new");
    EXPECT_EQ(File::ReadText(folder / "read"), "old");
    EXPECT_THAT(Directory::GetFiles(folder.Root()),
                testing::UnorderedElementsAre(folder / "read", folder / "written", live, folder / "written.copy.tmp"));
}

TEST(File, ReadsWritesMovesAndLists)
{
    const TemporaryFolder folder;
    // The three bytes before "one" are the UTF-8 byte order mark, which ReadText leaves out of its
    // result.
    File::WriteText(folder / "b.txt", "\xEF\xBB\xBFone", File::Access::OwnerOnly);
    File::AppendText(folder / "b.txt", " two");
    File::Copy(folder / "b.txt", folder / "a.bin");
    File::Move(folder / "b.txt", folder / "sub/c.txt");
    File::SetLastWriteTimeUtc(folder / "a.bin", DateTime(2020, 1, 2, 3, 4, 5));

    using std::filesystem::perms;
    // The owner-only access given at the first write has outlasted both the append and the move.
    EXPECT_EQ(std::filesystem::status(folder / "sub/c.txt").permissions(), perms::owner_read | perms::owner_write);
    EXPECT_EQ(File::ReadText(folder / "a.bin"), "one two");
    EXPECT_EQ(File::LastWriteTimeUtc(folder / "a.bin"), DateTime(2020, 1, 2, 3, 4, 5));
    EXPECT_THAT(Directory::GetFiles(folder.Root()), ElementsAre(folder / "a.bin"));
    EXPECT_THAT(Directory::GetFiles(folder.Root(), "*.txt", Directory::Search::Recursive),
                ElementsAre(folder / "sub/c.txt"));
    EXPECT_FALSE(File::Delete(folder / "b.txt"));
    EXPECT_THROW(File::ReadBytes(folder / "b.txt"), IoError);

    FileStream stream(folder / "a.bin", FileStream::Mode::Read);
    // The byte order mark still counts in the file: 3 bytes for it, 3 for "one" and 1 for the
    // space put "two" at offset 7.
    stream.Seek(7);
    // Asking for more than is left throws without moving the position, as the next read still
    // finds "two".
    EXPECT_THROW(stream.ReadBytes(SIZE_MAX), IoError);
    EXPECT_EQ(stream.ReadBytes(3), ToBytes("two"));
}

// The lock of a profile: a second holder is refused, in this process too, and the lock goes with its holder, not with
// a program that the holder started meanwhile, which would otherwise keep it for as long as it runs.
TEST(FileLock, IsHeldByOneAtATimeAndGoesWithItsHolder)
{
    const TemporaryFolder folder;
    const std::string path = folder / "profile.lock";
    std::optional<FileLock> held = FileLock::TryTake(path);
    ASSERT_TRUE(held);
    EXPECT_FALSE(FileLock::TryTake(path));

    pid_t child = 0;
    const char* arguments[] = {"/bin/sh", "-c", "sleep 30", nullptr};
    ASSERT_EQ(posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(arguments), environ), 0);
    // The child is still asleep here, so a lock handle that it had inherited would make the next
    // attempt fail.
    held.reset();
    EXPECT_TRUE(FileLock::TryTake(path));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    // An empty result means that somebody else holds the lock; a folder that does not exist is an
    // error instead.
    EXPECT_THROW(FileLock::TryTake(folder / "missing/profile.lock"), IoError);
}

// The lock of a folder is the folder's own: what is deleted in it lets nothing go, and a folder that takes no writes
// is still locked.
TEST(FileLock, OfAFolderHoldsWhileItsFilesAreDeletedAndOnAFolderThatTakesNoWrites)
{
    const TemporaryFolder home;
    const std::string folder = home / "profile";
    Directory::Create(folder);
    File::WriteText(folder + "/notes.txt", "kept");
    std::optional<FileLock> held = FileLock::TryTakeFolder(folder, "profile.lock");
    ASSERT_TRUE(held);
    EXPECT_FALSE(FileLock::TryTakeFolder(folder, "profile.lock"));
    // Empties the folder but keeps the folder itself, so a lock that rested on a file inside would
    // be lost here.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    EXPECT_FALSE(FileLock::TryTakeFolder(folder, "profile.lock")) << "a file deleted in the folder let the lock go";
    held.reset();

    EXPECT_THROW(FileLock::TryTakeFolder(home / "missing", "profile.lock"), IoError);

    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    const std::string disk = home / "disk";
    Directory::Create(disk);
    test::SmallDisk small(disk, 64 * 1024);
    small.SetReadOnly(true);
    EXPECT_TRUE(FileLock::TryTakeFolder(disk, "profile.lock"));
}

} // namespace
} // namespace base
