#include "support/base/TestChild.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"

#include <gmock/gmock.h>

#include <chrono>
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
    const std::string folder = base::Directory::CreateTemporary("q7-");
    base::File::WriteText(base::Path::Combine(folder, "profile.json"), "{}");
    std::cout << "scratch:" << folder << std::endl;
    if (std::string(ending) == "exit") {
        ::_exit(3);
    }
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

} // namespace
} // namespace test
