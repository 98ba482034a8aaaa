#include "base/files/TemporaryFolder.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/text/Format.h"
#include "support/base/TestChild.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace base {
namespace {

constexpr const char* kOwnerVariable = "Q7_TEMPORARY_OWNER_FOLDER";

/// Makes the temporary folder of a program in the folder that the parent names, and runs until it is killed.
TEST(TemporaryFolderOwner, MakesOneAndRuns)
{
    const char* folder = std::getenv(kOwnerVariable);
    if (!folder) {
        GTEST_SKIP() << "only as the child of the test of the folders that killed programs leave";
    }
    ::setenv("TMPDIR", folder, 1);
    const TemporaryFolder own;
    File::WriteText(own / "chat/store/archive.list", "message");
    std::cout << "owner:" << own.Root() << std::endl;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

TEST(TemporaryFolder, TheFirstMadeInAFolderDeletesThoseOfEndedProcessesAndKeepsThoseOfRunningOnes)
{
    const TemporaryFolder machine;
    const std::vector<std::string> owner{std::string(kOwnerVariable) + "=" + machine.Root()};
    test::TestChild running("TemporaryFolderOwner.*", owner, "owner:");
    ASSERT_TRUE(running.WaitFor("/")) << running.Output;
    const std::string live = running.Lines.at(0);
    // Killed as ctest's time-out kills a test, after the running one made its folder: the next one deletes what it
    // left.
    std::string killed;
    {
        test::TestChild child("TemporaryFolderOwner.*", owner, "owner:");
        ASSERT_TRUE(child.WaitFor("/")) << child.Output;
        killed = child.Lines.at(0);
        EXPECT_EQ(child.Kill(), -SIGKILL);
    }
    // A process id that runs again, in another process than the one that made the folder.
    const std::string reused = machine / Format("q7-content-{0}-1-AbCdEf", ::getpid());
    // Folders that name no owner stay, whatever made them.
    const std::vector<std::string> unowned{machine / "q7-AbCdEf", machine / "q7-content-AbCdEf",
                                           machine / "other-1-1-AbCdEf", machine / "q7-x-1-AbCdEf"};
    for (const std::string& folder : unowned) {
        Directory::Create(folder);
    }
    Directory::Create(reused);
    ASSERT_TRUE(Directory::Exists(killed));

    const char* before = std::getenv("TMPDIR");
    const std::string was = before ? before : "";
    ::setenv("TMPDIR", machine.Root().c_str(), 1);
    const TemporaryFolder next;
    if (before) {
        ::setenv("TMPDIR", was.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }

    EXPECT_FALSE(Directory::Exists(killed)) << killed;
    EXPECT_FALSE(Directory::Exists(reused)) << reused;
    EXPECT_TRUE(File::Exists(Path::Combine(live, "chat/store/archive.list"))) << live;
    EXPECT_TRUE(Directory::Exists(next.Root()));
    for (const std::string& folder : unowned) {
        EXPECT_TRUE(Directory::Exists(folder)) << folder;
    }
}

// A child forked without an exec has the parent's list of folders in its copy of the memory; a stop signal that ends
// the child deletes the folders that the child made, and none of the parent's.
TEST(TemporaryFolder, AForkedChildStoppedByASignalDeletesOnlyItsOwnFolders)
{
    const TemporaryFolder parent;
    const std::string said = parent / "child.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const TemporaryFolder own;
        File::WriteText(own / "inner/file.txt", "x");
        File::WriteText(said, own.Root());
        ::raise(SIGTERM);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ASSERT_TRUE(File::Exists(said)) << "the parent's folder was deleted by the child's signal";
    const std::string own = File::ReadText(said);
    EXPECT_FALSE(own.empty());
    EXPECT_FALSE(Directory::Exists(own)) << own;
}

} // namespace
} // namespace base
