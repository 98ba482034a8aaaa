/*
 * Checks that no temporary folder and no process outlives a test's child, however the child ends.
 * ScratchChild is the child's side: it makes one folder without an owner and one owned by an
 * object, prints both paths after "scratch:", and ends as its environment variable says. The tests
 * after it start that side, read the paths from its lines and look at the disk once it has ended.
 * The order of the printed lines matters, since the parent picks them by index.
 */
#include "support/base/TestChild.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace test {
namespace {

constexpr const char* kEndingVariable = "Q7_SCRATCH_CHILD_ENDING";

// Makes a temporary folder as the fixtures do, and ends as the parent asks, before any destructor could remove it.
TEST(ScratchChild, LeavesATemporaryFolderBehind)
{
    const char* ending = std::getenv(kEndingVariable);
    if (!ending) {
        GTEST_SKIP() << "only as the child of the test of its temporary folder";
    }
    // No object in this process owns this folder, so its removal is left to the parent's
    // TestChild.
    const std::string folder = base::Directory::CreateTemporary("q7-");
    base::File::WriteText(base::Path::Combine(folder, "profile.json"), "{}");
    // The flush is needed: _exit below would discard text still in the stream's buffer.
    std::cout << "scratch:" << folder << std::endl;
    if (std::string(ending) == "exit") {
        ::_exit(3);
    }
    // Stopped as ctest, a user's Ctrl-C or a shell's kill stops a program: the folders of its own go first.
    const base::TemporaryFolder own;
    // The nested path means that removing the folder has to take subfolders with it.
    base::File::WriteText(own / "chat/store/archive.list", "message");
    std::cout << "scratch:" << own.Root() << std::endl;
    if (std::string(ending) == "term") {
        ::raise(SIGTERM);
    } else if (std::string(ending) == "int") {
        ::raise(SIGINT);
    } else if (std::string(ending) == "parent") {
        // A child of its own, which ends with this one.
        TestChild grandchild("ScratchChild.*", {std::string(kEndingVariable) + "=wait"}, "scratch:");
        // Waits twice because the grandchild prints two folders; the second, at index 1, is the
        // one it owns.
        if (grandchild.WaitFor("/") && grandchild.WaitFor("/")) {
            std::cout << "scratch:folder " << grandchild.Lines.at(1) << std::endl;
            std::cout << "scratch:pid " << grandchild.Pid() << std::endl;
        }
        // Staying in this block keeps the grandchild object in scope, so its destructor does not
        // run before the parent kills this process.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    // Reached with "kill" and "wait", where the process stays until something else ends it.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

TEST(TestChild, WhatAChildLeftInItsTemporaryFolderIsGoneOnceItHasEndedHoweverItEnded)
{
    const std::filesystem::path ours = std::filesystem::temp_directory_path();
    for (const char* ending : {"kill", "exit"}) {
        SCOPED_TRACE(ending);
        std::string folder;
        {
            // The inner block matters: the folder is checked after this object is destroyed, as it
            // may still exist while the object lives.
            TestChild child("ScratchChild.*", {std::string(kEndingVariable) + "=" + ending}, "scratch:");
            ASSERT_TRUE(child.WaitFor("/")) << child.Output;
            folder = child.Lines.front();
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "profile.json"));
            EXPECT_NE(std::filesystem::path(folder).parent_path(), ours) << "the child's folder lies among ours";
            if (std::string(ending) == "kill") {
                child.Kill();
            } else {
                EXPECT_EQ(child.Wait(), 3);
            }
        }
        EXPECT_FALSE(std::filesystem::exists(folder)) << "left behind: " << folder;
    }
    EXPECT_EQ(std::filesystem::temp_directory_path(), ours);
}

TEST(TestChild, AChildStoppedBySigtermOrSigintDeletesItsTemporaryFoldersBeforeItEnds)
{
    for (const auto& [ending, signal] : {std::pair("term", SIGTERM), std::pair("int", SIGINT)}) {
        SCOPED_TRACE(ending);
        TestChild child("ScratchChild.*", {std::string(kEndingVariable) + "=" + ending}, "scratch:");
        ASSERT_TRUE(child.WaitFor("/") && child.WaitFor("/")) << child.Output;
        const std::string own = child.Lines.at(1);
        // An end by signal comes back as the negative signal number, -15 for SIGTERM, so the child
        // must clean up and still die of the signal.
        EXPECT_EQ(child.Wait(), -signal) << child.Output;
        // The parent has not deleted the child's temporary folder yet.
        EXPECT_TRUE(std::filesystem::exists(child.Lines.at(0)));
        EXPECT_FALSE(std::filesystem::exists(own)) << "left behind: " << own;
    }
}

TEST(TestChild, AChildsOwnChildEndsWithItAlsoWhenItIsKilled)
{
    TestChild child("ScratchChild.*", {std::string(kEndingVariable) + "=parent"}, "scratch:");
    ASSERT_TRUE(child.WaitFor("pid ")) << child.Output;
    const pid_t grandchild = child.Figure("pid");
    ASSERT_GT(grandchild, 0);
    // Index 2 follows the child's own two folders. The line is there already, as it is printed
    // before the pid line awaited above.
    const std::string grandchildsOwn = child.Lines.at(2).substr(std::string_view("folder ").size());
    EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(grandchild)));
    EXPECT_EQ(child.Kill(), -SIGKILL);
    // The grandchild ends on its own time after the kill, so its folder is looked at only once its
    // process entry is gone.
    BlockUntil([&] { return !std::filesystem::exists("/proc/" + std::to_string(grandchild)); });
    EXPECT_FALSE(std::filesystem::exists(grandchildsOwn)) << "left behind: " << grandchildsOwn;
}

} // namespace
} // namespace test
