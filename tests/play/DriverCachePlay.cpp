// The client on a machine whose cache folder lies on a full disk, or on one that fills while the game runs, where the
// system's GL driver keeps the shaders that it compiles too. The driver maps the index of its cache, and a full disk
// that cannot back a page of it ends the process with a signal at the next shader that reads or writes a key there.
// Each start is a process of its own, since the driver reads where its cache lies once, as the display opens.

#include "base/files/Directory.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "engine/host/DriverCache.h"
#include "engine/platform/Folders.h"
#include "engine/render/ComputeShader.h"
#include "support/base/SmallDisk.h"
#include "support/base/TestChild.h"
#include "support/engine/PixelTest.h"
#include "support/play/PlayTest.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace test {
namespace {

/// The game's cache folder, for the client that the parent starts.
constexpr const char* kCacheVariable = "Q7_DRIVER_CACHE_FOLDER";
/// The name of its screenshot.
constexpr const char* kShotVariable = "Q7_DRIVER_CACHE_SHOT";
/// The moment at which the client fills its cache's disk, by its name in `kFillMoments`.
constexpr const char* kMomentVariable = "Q7_DRIVER_CACHE_FILLED_AT";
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

/// Waits for the client's last word and for its end: it must have said it and ended well.
void ExpectClientEnds(TestChild& client, const std::string& last)
{
    const bool said = client.WaitFor(last);
    const int status = client.Wait();
    ASSERT_TRUE(said) << "the client ended with " << status << " (minus a signal):\n" << client.Output;
    EXPECT_EQ(status, 0) << client.Output;
}

/// No file that the client mapped lacked the blocks for its pages.
void ExpectEveryPageBacked(const TestChild& client)
{
    for (const std::string& line : client.Lines) {
        EXPECT_FALSE(line.starts_with("unbacked")) << line;
    }
}

/// In the client: makes `cache` the game's cache folder, prepares the driver there as the program does, and tells the
/// parent which folder the driver uses.
std::string PrepareDriverIn(const char* cache)
{
    engine::Folders::Set({engine::Folders::ReadOnly(), engine::Folders::Persistent(), cache});
    std::string used = engine::DriverCache::Prepare();
    std::cout << kPrefix << "uses " << (used.empty() ? "none" : used) << std::endl;
    return used;
}

/// In the client: the row of the table that the parent named, or none.
template <class Row, size_t Count>
const Row* RowNamed(const Row (&rows)[Count], std::string_view name)
{
    const auto named =
        std::ranges::find_if(rows, [name](const Row& each) { return std::string_view(each.Name) == name; });
    return named != std::end(rows) ? &*named : nullptr;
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
    ASSERT_NO_FATAL_FAILURE(ExpectClientEnds(client, "drawn"));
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
    PrepareDriverIn(cache);
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    Screenshot(std::getenv(kShotVariable));
    std::cout << kPrefix << "drawn" << std::endl;
}

/// When the disk of the game's cache fills: each moment leaves the driver with other files and pages of its cache
/// written, and new shaders to compile after it.
enum class Moment
{
    /// The folder was measured and found roomy; the driver has not opened its cache yet.
    AfterTheCheck,
    /// The driver has mapped its index and compiled nothing.
    OnceTheDriverIsOpen,
    /// The boot's first picture was drawn; the city's shaders are still to come.
    AtTheBootsFirstPicture,
    /// The city was drawn; the play goes on and new shaders come.
    InTheCity,
};

struct FillMoment
{
    const char* Name;
    Moment When;

    friend void PrintTo(const FillMoment& moment, std::ostream* out) { *out << moment.Name; }
};

const FillMoment kFillMoments[] = {
    {"AfterTheCheck", Moment::AfterTheCheck},
    {"OnceTheDriverIsOpen", Moment::OnceTheDriverIsOpen},
    {"AtTheBootsFirstPicture", Moment::AtTheBootsFirstPicture},
    {"InTheCity", Moment::InTheCity},
};

/// Room for the driver's cache, which wants 64 MB free, and little more.
constexpr size_t kRoomyDisk = 72 << 20;
/// A small disk with room for the driver's cache, and the game's cache folder on it.
struct RoomyCacheDisk
{
    base::TemporaryFolder Home;
    std::string Folder = Home / "disk";
    SmallDisk Disk{Folder, kRoomyDisk};
    std::string GameCache = base::Path::Combine(Folder, "game");
};

/// New shaders that the driver compiles after the disk is full: their keys land on pages of its index all over.
constexpr int kNewKernels = 64;

class FillingCachePlay : public testing::TestWithParam<FillMoment>
{};

TEST_P(FillingCachePlay, ACacheDiskThatFillsWhileTheGameRunsEndsNothing)
{
    if (!SmallDisk::IsPossible()) {
        GTEST_SKIP() << SmallDisk::kNoRight;
    }
    const RoomyCacheDisk disk;

    TestChild client("FillingCacheClient.*",
                     {std::string(kCacheVariable) + "=" + disk.GameCache,
                      std::string(kMomentVariable) + "=" + GetParam().Name,
                      std::string(kShotVariable) + "=driver-cache-filled-" + GetParam().Name},
                     kPrefix);
    ASSERT_NO_FATAL_FAILURE(ExpectClientEnds(client, "drawn"));
    EXPECT_EQ(client.Lines.front(), "uses " + base::Path::Combine(disk.GameCache, "driver"));
    EXPECT_GE(client.Figure("mapped"), 1) << client.Output;
    ExpectEveryPageBacked(client);
    EXPECT_EQ(client.Figure("free after the fill"), 0) << client.Output;
}

INSTANTIATE_TEST_SUITE_P(Moments, FillingCachePlay, testing::ValuesIn(kFillMoments),
                         [](const testing::TestParamInfo<FillMoment>& info) { return std::string(info.param.Name); });

/// Fills the disk of `folder` and says how many bytes were left.
void FillAndTell(const std::string& folder)
{
    Fill(folder);
    struct statvfs disk{};
    ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
    std::cout << kPrefix << "free after the fill " << disk.f_bavail * disk.f_frsize << std::endl;
}

/// Compiles and runs kernels that the driver has never seen, each a program of its own.
void RunNewKernels(int count)
{
    std::string text = "#pragma compute Test/NewKernels\n";
    for (int kernel = 0; kernel < count; ++kernel) {
        text += "#pragma kernel New" + std::to_string(kernel) + "\nlayout(local_size_x = 1) in;\nvoid main() {}\n";
    }
    const auto shader = base::New<engine::ComputeShader>(text);
    for (int kernel = 0; kernel < count; ++kernel) {
        shader->Dispatch(kernel, 1, 1, 1);
    }
}

/// Tells of every file below `folder` that this process has mapped to share its changes, and of each that has fewer
/// blocks on the disk than its size: a page of it may find none when it is first touched.
void TellMappedFiles(const std::string& folder)
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> shared;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string rights;
        std::string offset;
        std::string device;
        std::string inode;
        std::string path;
        fields >> range >> rights >> offset >> device >> inode >> path;
        if (rights.size() == 4 && rights[3] == 's' && path.starts_with(folder + "/")) {
            shared.insert(path);
        }
    }
    std::cout << kPrefix << "mapped " << shared.size() << std::endl;
    for (const std::string& path : shared) {
        struct stat file{};
        ASSERT_EQ(::stat(path.c_str(), &file), 0) << path;
        if (file.st_blocks * 512 < file.st_size) {
            std::cout << kPrefix << "unbacked " << path << ": " << file.st_blocks * 512 << " of " << file.st_size
                      << " bytes" << std::endl;
        }
    }
}

class FillingCacheClient : public PlayTest
{};

TEST_F(FillingCacheClient, FillsTheCacheDiskAtItsMomentAndPlaysOn)
{
    const char* cache = std::getenv(kCacheVariable);
    const char* moment = std::getenv(kMomentVariable);
    if (!cache || !moment) {
        GTEST_SKIP() << "only as a client of the driver cache's test";
    }
    const FillMoment* named = RowNamed(kFillMoments, moment);
    ASSERT_NE(named, nullptr) << moment;
    const Moment fillAt = named->When;
    const auto fillIfAt = [&](Moment now) {
        if (now == fillAt) {
            FillAndTell(cache);
        }
    };
    PrepareDriverIn(cache);
    fillIfAt(Moment::AfterTheCheck);
    Pictures.OpenHost();
    fillIfAt(Moment::OnceTheDriverIsOpen);
    Boot();
    Pictures.Take();
    fillIfAt(Moment::AtTheBootsFirstPicture);
    PlayUntil([] { return IsInCity(); }, 120);
    Screenshot(std::getenv(kShotVariable));
    fillIfAt(Moment::InTheCity);
    PlayFor(2);
    Pictures.Take();
    RunNewKernels(kNewKernels);
    TellMappedFiles(cache);
    std::cout << kPrefix << "drawn" << std::endl;
}

/// A driver of another build than this machine's, which keeps an index of another size at another place of its folder,
/// and maps it sparse: the game knows neither before the driver has opened. It maps it as the driver opens, or only
/// at its first shaders; the disk fills before or after the game has looked; another client's driver may cut it.
enum class ForeignMapping
{
    AsTheDriverOpens,
    AtTheFirstShaders,
    /// After the last program that the game links, so that no look of the game's comes between it and its pages.
    AfterTheLastShaders,
};

struct ForeignIndex
{
    const char* Name;
    ForeignMapping MappedAt;
    bool FilledBeforeTheGameLooks;
    /// Another client's driver, which wants a smaller index, cuts it to that while this one maps it: as it is mapped,
    /// or after the last program.
    bool CutByAnother;
    bool CutAfterTheLastShaders = false;

    friend void PrintTo(const ForeignIndex& index, std::ostream* out) { *out << index.Name; }
};

const ForeignIndex kForeignIndexes[] = {
    {"MappedAsTheDriverOpensOnADiskThatFillsAfter", ForeignMapping::AsTheDriverOpens, false, false},
    {"MappedAsTheDriverOpensOnAFullDisk", ForeignMapping::AsTheDriverOpens, true, false},
    {"MappedAtTheFirstShadersOnADiskThatFillsAfter", ForeignMapping::AtTheFirstShaders, false, false},
    {"MappedAtTheFirstShadersOnAFullDisk", ForeignMapping::AtTheFirstShaders, true, false},
    {"CutByAnotherClientsDriver", ForeignMapping::AsTheDriverOpens, false, true},
    {"MappedAfterTheLastShadersOnAFullDisk", ForeignMapping::AfterTheLastShaders, true, false},
    {"CutByAnotherClientsDriverAfterTheLastShaders", ForeignMapping::AsTheDriverOpens, false, false, true},
};

constexpr const char* kForeignVariable = "Q7_DRIVER_CACHE_FOREIGN";
/// Not a multiple of a page, as the driver's own index is not.
constexpr size_t kForeignBytes = (3 << 20) + 20;
constexpr std::string_view kForeignMark = "keys of another build";

class ForeignIndexPlay : public testing::TestWithParam<ForeignIndex>
{};

TEST_P(ForeignIndexPlay, AnIndexOfAnotherLayoutThatTheDriverMapsEndsNothing)
{
    if (!SmallDisk::IsPossible()) {
        GTEST_SKIP() << SmallDisk::kNoRight;
    }
    const RoomyCacheDisk disk;

    TestChild client(
        "ForeignIndexClient.*",
        {std::string(kCacheVariable) + "=" + disk.GameCache, std::string(kForeignVariable) + "=" + GetParam().Name},
        kPrefix);
    ASSERT_NO_FATAL_FAILURE(ExpectClientEnds(client, "touched"));
    EXPECT_EQ(client.Figure("kept"), 1) << "what the index held before was lost:\n" << client.Output;
    EXPECT_EQ(client.Figure("free after the fill"), 0) << client.Output;
    ExpectEveryPageBacked(client);
}

INSTANTIATE_TEST_SUITE_P(OtherDrivers, ForeignIndexPlay, testing::ValuesIn(kForeignIndexes),
                         [](const testing::TestParamInfo<ForeignIndex>& info) { return std::string(info.param.Name); });

/// Maps a sparse index below `folder` as the other driver would, and marks its first page.
char* MapForeignIndex(const std::string& folder)
{
    const std::string place = base::Path::Combine(folder, "driver/other-build-0123456789abcdef");
    base::Directory::Create(place);
    const std::string path = base::Path::Combine(place, "index");
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(file, 0) << path;
    EXPECT_EQ(::ftruncate(file, kForeignBytes), 0);
    void* mapped = ::mmap(nullptr, kForeignBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    ::close(file);
    EXPECT_NE(mapped, MAP_FAILED);
    auto* index = static_cast<char*>(mapped);
    std::memcpy(index, kForeignMark.data(), kForeignMark.size());
    return index;
}

/// What the other client's driver does to the index as it opens: it makes it the size that it wants.
void CutForeignIndex(const std::string& folder)
{
    const std::string path = base::Path::Combine(folder, "driver/other-build-0123456789abcdef/index");
    ASSERT_EQ(::truncate(path.c_str(), 64 << 10), 0);
}

class ForeignIndexClient : public EngineTest
{
protected:
    Snapshots Pictures;
};

TEST_F(ForeignIndexClient, MapsAnIndexOfItsOwnFillsTheDiskAndTouchesEveryPage)
{
    const char* cache = std::getenv(kCacheVariable);
    const char* name = std::getenv(kForeignVariable);
    if (!cache || !name) {
        GTEST_SKIP() << "only as a client of the driver cache's test";
    }
    const ForeignIndex* named = RowNamed(kForeignIndexes, name);
    ASSERT_NE(named, nullptr) << name;
    const ForeignIndex& row = *named;
    ASSERT_FALSE(PrepareDriverIn(cache).empty());
    char* index = nullptr;
    const auto mapNow = [&](ForeignMapping now) {
        if (row.MappedAt == now) {
            index = MapForeignIndex(cache);
            if (row.CutByAnother) {
                CutForeignIndex(cache);
            }
            if (row.FilledBeforeTheGameLooks) {
                FillAndTell(cache);
            }
        }
    };
    mapNow(ForeignMapping::AsTheDriverOpens);
    Pictures.OpenHost();
    mapNow(ForeignMapping::AtTheFirstShaders);
    RunNewKernels(1);
    if (!row.FilledBeforeTheGameLooks && row.MappedAt != ForeignMapping::AfterTheLastShaders) {
        FillAndTell(cache);
    }
    RunNewKernels(kNewKernels);
    mapNow(ForeignMapping::AfterTheLastShaders);
    if (row.CutAfterTheLastShaders) {
        CutForeignIndex(cache);
    }
    ASSERT_NE(index, nullptr);
    const bool kept = std::string_view(index, kForeignMark.size()) == kForeignMark;
    // Every page, as the other driver's keys would land all over it.
    for (size_t at = 0; at < kForeignBytes; at += 4096) {
        index[at] = 1;
    }
    index[kForeignBytes - 1] = 1;
    std::cout << kPrefix << "kept " << (kept ? 1 : 0) << std::endl;
    // What came after the game's last look is in no look's reach: its pages that lack room stay so.
    if (row.MappedAt != ForeignMapping::AfterTheLastShaders && !row.CutAfterTheLastShaders) {
        TellMappedFiles(cache);
    }
    std::cout << kPrefix << "touched" << std::endl;
}

} // namespace
} // namespace test
