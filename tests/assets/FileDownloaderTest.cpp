/*
 * Checks the file downloader against a local HTTP server that can refuse, cut short, stall or hold
 * its replies. A download has a URL, a target path and an MD5 hash: an empty path keeps the data
 * in memory, and an empty hash leaves the content unchecked. Download is given its patience in
 * seconds and the number of attempts, and afterwards the object tells how many were made and what
 * came of them. The last test runs ten downloads as one batch, of which at most five are under way
 * at once.
 */
#include "assets/patch/FileDownloader.h"

#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/SmallDisk.h"
#include "support/core/CoreTest.h"
#include "support/engine/LoopbackHttpServer.h"

#include <atomic>
#include <filesystem>

namespace QEL::AssetSystem {
namespace {

// The seconds that an attempt may go without receiving data. It is long, so that a slow machine
// does not fail the tests that are not about stalling.
constexpr float kPatience = 30;

class FileDownloaderTest : public test::CoreTest
{
protected:
    std::vector<DownloadTask> TenFiles() const
    {
        std::vector<DownloadTask> tasks;
        for (int i = 0; i < 10; ++i) {
            // The ten tasks fetch the same URL but write to the files 0 to 9, so no two of them
            // share a target.
            tasks.push_back({Server.Url("/file"), Folder / ToString(i), Md5Hex(Body)});
        }
        return tasks;
    }

    // 500 times ten characters make the 5000 bytes that the checks below reckon with.
    const std::string Body = Repeat("0123456789", 500);
    TemporaryFolder Folder;
    test::LoopbackHttpServer Server;
};

TEST_F(FileDownloaderTest, RetriesUntilAnAttemptSucceedsAndReportsChunks)
{
    std::atomic<int> requests = 0;
    // The first request is answered with 503 and later ones with 200. The counter is atomic
    // because the server may answer on another thread than the test's.
    Server.Handle("/file", [&](const auto&) { return test::ServerReply{Body, ++requests == 1 ? 503 : 200}; });
    test::ExpectError("status 503");

    FileDownloader downloader(Server.Url("/file"), Folder / "file", Md5Hex(Body));
    int64_t sum = 0;
    // The second number is the total including the current chunk. The 503 carries the body as
    // well, so a sum of 5000 shows that nothing of the failed attempt was reported.
    EXPECT_TRUE(downloader.Download(kPatience, 3, [&](int64_t chunk, int64_t soFar) {
        EXPECT_LE(chunk, 2048);
        EXPECT_EQ(soFar, sum += chunk);
    }));
    EXPECT_EQ(sum, 5000);
    // The count includes the first attempt: one 503 and one 200 make 2.
    EXPECT_EQ(downloader.RetryCount(), 2);
    EXPECT_EQ(downloader.ResponseCode(), 200);
    EXPECT_EQ(File::ReadText(Folder / "file"), Body);

    FileDownloader inMemory(Server.Url("/file"), "", "");
    EXPECT_TRUE(Await(inMemory.DownloadAsync(kPatience, 1, {})));
    EXPECT_EQ(ToText(inMemory.Data().value()), Body);
}

TEST_F(FileDownloaderTest, ABadAnswerFailsEveryAttemptAndLeavesNoFile)
{
    // An empty Error means that the failure is not logged: this holds for the chunked reply, which
    // states no length, and for the empty one. Both still count as failed attempts. Message is
    // what the downloader itself keeps, which only the status error fills.
    const struct
    {
        test::ServerReply Reply;
        std::string Hash;
        std::string Error;
        std::string Message;
    } cases[] = {
        {{.Body = Body, .CutAfter = 100}, "", "size error, remote: 5000, download: 100", ""},
        {{.Body = Body}, Md5Hex("other"), "hash error", ""},
        {{.Status = 404}, "", "status 404", "status 404"},
        {{.Body = Body, .Chunked = true}, "", "", ""},
        {{}, "", "", ""},
    };
    for (const auto& [reply, hash, error, message] : cases) {
        Server.Reply("/file", reply);
        if (!error.empty()) {
            test::ExpectError(error);
        }
        FileDownloader downloader(Server.Url("/file"), Folder / "file", hash);
        EXPECT_FALSE(downloader.Download(kPatience, 3)) << error;
        EXPECT_EQ(downloader.RetryCount(), 3);
        EXPECT_FALSE(File::Exists(Folder / "file"));
        // Both checks are needed, since an empty text is found in every string and the second one
        // alone would accept an unexpected message.
        EXPECT_EQ(downloader.Message().empty(), message.empty()) << downloader.Message();
        EXPECT_NE(downloader.Message().find(message), std::string::npos) << downloader.Message();
    }
}

// A second download on one object that receives nothing does not pass for the first one's success.
TEST_F(FileDownloaderTest, AnAttemptThatReceivesNothingIsNoSuccessAfterAnEarlierOne)
{
    Server.Reply("/file", {Body});
    FileDownloader downloader(Server.Url("/file"), "", "");
    ASSERT_TRUE(downloader.Download(kPatience, 1));
    for (const test::ServerReply& reply : {test::ServerReply{.Body = Body, .Chunked = true}, test::ServerReply{}}) {
        Server.Reply("/file", reply);
        EXPECT_FALSE(downloader.Download(kPatience, 1));
        // The data of the first download must be gone, or the caller would take it for the result
        // of this one.
        EXPECT_FALSE(downloader.Data());
    }
    test::ExpectError("status 500");
    Server.Reply("/file", {.Status = 500});
    EXPECT_FALSE(downloader.Download(kPatience, 1));
    // The count runs on over the downloads of one object: one success, two replies without data
    // and one status error make 4.
    EXPECT_EQ(downloader.RetryCount(), 4);
}

// What lies at the target was not written by a download that made no attempt, so it stays.
TEST_F(FileDownloaderTest, NoAttemptFailsWithoutTouchingTheTarget)
{
    File::WriteText(Folder / "file", "kept");
    FileDownloader downloader(Server.Url("/file"), Folder / "file", "");
    EXPECT_FALSE(downloader.Download(kPatience, 0));
    EXPECT_EQ(downloader.RetryCount(), 0);
    EXPECT_EQ(downloader.UseTimeMilliseconds(), -1);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_EQ(File::ReadText(Folder / "file"), "kept");
}

TEST_F(FileDownloaderTest, AFullDiskFailsTheDownloadAndLeavesNoPartOfTheFile)
{
    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    test::SmallDisk disk(Folder / "patch", 16 * 1024);
    // 20 bodies of 5000 bytes make 100000, far more than the 16384 that the disk is given, so the
    // writing fails part of the way through.
    Server.Reply("/file", {Repeat(Body, 20)});
    test::ExpectError("No space left on device");
    EXPECT_FALSE(FileDownloader(Server.Url("/file"), Folder / "patch/file", "").Download(kPatience, 2));
    EXPECT_FALSE(File::Exists(Folder / "patch/file"));
}

TEST_F(FileDownloaderTest, AnErrorWhileHashingFailsTheAttempt)
{
    Server.Reply("/file", {Body});
    test::ExpectError("download file exception");
    // A file that can be opened but not read takes the place of the one that is being written.
    const auto spoil = [&](int64_t, int64_t) {
        // On Linux this takes away only the name, and the downloader can go on writing to the file
        // that it has open. The hash is then read through the path and meets the link, where
        // reading from the start gives an error.
        File::Delete(Folder / "file");
        std::filesystem::create_symlink("/proc/self/mem", Folder / "file");
    };
    EXPECT_FALSE(FileDownloader(Server.Url("/file"), Folder / "file", Md5Hex(Body)).Download(kPatience, 1, spoil));
}

TEST_F(FileDownloaderTest, ABodyThatStallsFailsTheAttempt)
{
    // 100 of the 5000 bytes arrive and then nothing more, so the attempt ends when the half second
    // of patience below is over.
    Server.Reply("/file", {.Body = Body, .StallAfter = 100});
    test::ExpectError("fallen silent");
    EXPECT_FALSE(FileDownloader(Server.Url("/file"), Folder / "file", "").Download(0.5f, 1));
}

TEST_F(FileDownloaderTest, DownloadsFiveAtATimeAndStartsNoneAfterACancellation)
{
    // Held replies keep their downloads open, so the number of requests at the server shows how
    // many run side by side.
    Server.Reply("/file", {.Body = Body, .Hold = true});
    const CancellationSource cancellation;
    const auto cancelled = FileDownloader::DownloadTaskAsync(TenFiles(), kPatience, 3, cancellation.Token(), {});
    PumpUntil([&] { return Server.Requests().size() >= 5; });
    cancellation.Cancel();
    // Released only after the cancellation, so that the five can end. If one of them made room for
    // a sixth, the count below would show it.
    Server.Release();
    EXPECT_THROW(Await(cancelled), Cancelled);
    EXPECT_EQ(Server.Requests().size(), 5);

    std::atomic<int> sawTotal = 0;
    // Ten files of 5000 bytes make 50000: the progress is summed over the whole batch, and the
    // full total must be reported exactly once.
    const auto progress = [&](int64_t received) { sawTotal += received == 50000 ? 1 : 0; };
    const auto done = Await(FileDownloader::DownloadTaskAsync(TenFiles(), kPatience, 3, {}, progress));
    EXPECT_EQ(std::ranges::count(done, true, &DownloadTask::Success), 10);
    EXPECT_EQ(sawTotal, 1);
}

} // namespace
} // namespace QEL::AssetSystem
