// The client on a machine whose cache folder lies on a full disk, where the system's GL driver keeps the shaders that
// it compiles too. The driver maps a file of its cache, and a full disk that cannot back a page of it ends the process
// with a signal at the first shader. Each start is a process of its own, since the driver reads where its cache lies
// once, as the display opens.

#include "base/files/Directory.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "engine/host/DriverCache.h"
#include "engine/platform/Folders.h"
#include "support/base/SmallDisk.h"
#include "support/base/TestChild.h"
#include "support/play/PlayTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <string>

namespace test {
namespace {

/// The game's cache folder, for the client that the parent starts.
constexpr const char* kCacheVariable = "Q7_DRIVER_CACHE_FOLDER";
/// The name of its screenshot.
constexpr const char* kShotVariable = "Q7_DRIVER_CACHE_SHOT";
constexpr const char* kPrefix = "cache:";

/// Writes to the disk of `folder` until it is full.
void Fill(const std::string& folder)
{
    const std::string path = base::Path::Combine(folder, "filler");
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const std::array<char, 4096> block{};
    while (::write(file, block.data(), block.size()) > 0) {
    }
    ::close(file);
}

/// Where the game's cache folder lies, beside the user's own on the full disk.
struct CachePlace
{
    const char* Name;
    bool IsOnTheFullDisk;
};

const CachePlace kCachePlaces[] = {{"OnTheFullDiskToo", true}, {"OnAGoodDisk", false}};

class DriverCachePlay : public testing::TestWithParam<CachePlace>
{};

TEST_P(DriverCachePlay, AUserCacheOnAFullDiskLeavesTheClientDrawingTheCity)
{
    if (!SmallDisk::IsPossible()) {
        GTEST_SKIP() << SmallDisk::kNoRight;
    }
    const base::TemporaryFolder home;
    const std::string full = home / "full";
    const SmallDisk disk(full, 2 << 20);
    const std::string userCache = base::Path::Combine(full, "user");
    const std::string gameCache = GetParam().IsOnTheFullDisk ? base::Path::Combine(full, "game") : home / "game";
    base::Directory::Create(userCache);
    base::Directory::Create(gameCache);
    Fill(full);

    TestChild client("DriverCacheClient.*",
                     {"XDG_CACHE_HOME=" + userCache, std::string(kCacheVariable) + "=" + gameCache,
                      std::string(kShotVariable) + "=driver-cache-" + GetParam().Name},
                     kPrefix);
    const bool drawn = client.WaitFor("drawn");
    const int status = client.Wait();
    ASSERT_TRUE(drawn) << "the client ended with " << status << " (minus a signal):\n" << client.Output;
    EXPECT_EQ(status, 0) << client.Output;
    const std::string driver = base::Path::Combine(gameCache, "driver");
    EXPECT_EQ(client.Lines.front(), "uses " + (GetParam().IsOnTheFullDisk ? std::string("none") : driver));
    if (!GetParam().IsOnTheFullDisk) {
        EXPECT_FALSE(base::Directory::GetDirectories(driver).empty()) << "the driver kept nothing in its folder";
    }
}

INSTANTIATE_TEST_SUITE_P(GameCache, DriverCachePlay, testing::ValuesIn(kCachePlaces),
                         [](const testing::TestParamInfo<CachePlace>& info) { return std::string(info.param.Name); });

class DriverCacheClient : public PlayTest
{};

TEST_F(DriverCacheClient, PreparesTheDriverAsTheProgramDoesAndDrawsTheCity)
{
    const char* cache = std::getenv(kCacheVariable);
    if (!cache) {
        GTEST_SKIP() << "only as a client of the driver cache's test";
    }
    engine::Folders::Set({engine::Folders::ReadOnly(), engine::Folders::Persistent(), cache});
    const std::string used = engine::DriverCache::Prepare();
    std::cout << kPrefix << "uses " << (used.empty() ? "none" : used) << std::endl;
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    Screenshot(std::getenv(kShotVariable));
    std::cout << kPrefix << "drawn" << std::endl;
}

} // namespace
} // namespace test
