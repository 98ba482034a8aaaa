/*
 * Writes log records through the group loggers and checks what arrives in the captured log, in
 * files, in datagrams and at an HTTP store. LogManager::Init starts one named appender from a
 * context of settings, and Flush brings its pending work to a point where the test can look at the
 * result. The last two tests go below the manager: one blocks the sink of a threaded appender to
 * fill its queue, the other signs a single upload request. Log manager and mute switches are
 * process-wide, so the fixture puts them back after each of its tests.
 */
#include "base/compression/Zip.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/log/appenders/ObjectStoreRequest.h"
#include "core/log/appenders/ThreadedAppender.h"
#include "engine/platform/Folders.h"
#include "support/core/CoreTest.h"
#include "support/engine/LoopbackHttpServer.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <mutex>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QEL {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class Logging : public test::CoreTest
{
protected:
    // The profile's log folder outlives a test: each starts with it empty.
    void SetUp() override
    {
        CoreTest::SetUp();
        Directory::Delete(Folder);
    }

    void TearDown() override
    {
        // The appenders are shut down while the base fixture still stands, and the mute that one
        // test sets is lifted for the next.
        LogManager::Shutdown();
        D::SetMuted("MAIL", false);
        CoreTest::TearDown();
    }

    static std::string Unzipped(const std::string& archive) { return ToText(Zip::Read(archive).at(0).Data); }

    // Must stay above Context, whose initializer reads it: members are initialized in the order of
    // their declaration.
    const std::string Folder = Folders::Persistent() + "/logs";
    LogAppenderContext Context = LogAppenderContext().Set("GameID", 1088).Set("ENV", "DEV").Set("LogPath", Folder);
};

TEST_F(Logging, RecordsNameTheirGroupFileAndFunction)
{
    D::G("MAIL").Warning("{0} of {1}", 1, 2);
    // Without arguments the text is not treated as a format, so its braces stay. A record written
    // inside a lambda names the function around it.
    [] { D::I().Log("plain {braces}"); }();
    D::I().Assert(true, "fine");
    // Just the failed assertion leaves a record, hence the count of one [ASSERT] below.
    D::I().Assert(false, "broken");
    D::G("MSG").Dump("MESSAGE", Json::Object({{"a", 1}, {"b", nullptr}}), nullptr, "SEND");

    EXPECT_EQ(Log.Count("[WARNING] [MAIL] [LogTest.cpp] [TestBody] 1 of 2"), 1);
    EXPECT_EQ(Log.Count("[LOG] [Global] [LogTest.cpp] [TestBody] plain {braces}"), 1);
    EXPECT_EQ(Log.Count("[ASSERT]"), 1);
    // The dump leaves out both the null member "b" and the null argument before "SEND".
    EXPECT_EQ(Log.Count(R"([MESSAGE][{"a":1}] ["SEND"])"), 1);
}

TEST_F(Logging, SwitchesSilenceGroupsButNeverErrors)
{
    // A muted group drops even its errors, and Stop silences the groups checked here. A group
    // tests true while it would write. The static D::Error at the end belongs to no group and
    // still gets through.
    D::SetMuted("MAIL", true);
    D::G("MAIL").Error("hidden");
    EXPECT_TRUE(D::G("MSG"));
    D::Stop();
    EXPECT_FALSE(D::G("MSG"));
    D::I().Log("hidden");
    EXPECT_EQ(Log.Count("hidden"), 0);

    test::ExpectError("[LogTest.cpp] [TestBody] slot 3");
    D::Error("slot {0}", 3);
}

TEST_F(Logging, TheEnginesLogIsRecordedButNotTheEchoOfARecord)
{
    LogManager::Init(Context, "file");
    // Records are now echoed to the engine's log, which is itself recorded. Without a guard
    // "echoed" would come back as a second record from the engine; the count of 1 rules that out.
    D::ConsoleEnable = true;
    LogWarning("from the engine");
    D::I().Log("echoed");
    EXPECT_EQ(Log.Count("[WARNING] [Engine] [LogTest.cpp] [TestBody] from the engine"), 1);
    EXPECT_EQ(Log.Count("echoed"), 1);
}

TEST_F(Logging, FullAndLeftOverFragmentsAreZippedAndOnlyTheNewestKept)
{
    // Written before Init, this file plays a fragment left by an earlier run. Init takes it up,
    // and after the Flush it is found zipped.
    File::WriteText(Folder + "/log_20200101_000000_000000.txt", "before the crash");
    LogManager::Init(Context.Set("FragmentBytes", 100).Set("MaxFragments", 2), "file");
    LogManager::Flush();
    EXPECT_EQ(Unzipped(Directory::GetFiles(Folder).at(0)), "before the crash");

    for (int i = 1; i <= 7; ++i) {
        D::I().Log("line {0}", i); // two fill a fragment
    }
    LogManager::AppenderEnable("file", false);

    const std::vector<std::string> files = Directory::GetFiles(Folder);
    ASSERT_THAT(files, SizeIs(3));
    EXPECT_THAT(Unzipped(files[0]), EndsWith("line 4\n"));
    EXPECT_THAT(Unzipped(files[1]), EndsWith("line 6\n"));
    EXPECT_THAT(File::ReadText(files[2]), EndsWith("line 7\n"));
}

TEST_F(Logging, EachRecordIsOneDatagram)
{
    const int collector = socket(AF_INET, SOCK_DGRAM, 0);
    // No port is given, so the system picks a free one. getsockname then writes it back into
    // address, from where it goes into the context in host byte order.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(collector, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(collector, reinterpret_cast<sockaddr*>(&address), &size);

    LogManager::Init(Context.Set("udp.IP", "127.0.0.1").Set("udp.Port", ntohs(address.sin_port)), "udp");
    D::I().Log("one");
    D::I().Log("two");
    for (const std::string text : {"one\n", "two\n"}) {
        // The buffer starts zeroed and one byte is held back from recv, so the text stays
        // terminated. A recv on a datagram socket takes one datagram at a time: had both records
        // shared one, the first text would not end in "one".
        std::array<char, 512> datagram{};
        PumpUntil([&] { return recv(collector, datagram.data(), datagram.size() - 1, MSG_DONTWAIT) > 0; });
        EXPECT_THAT(datagram.data(), testing::AllOf(testing::StartsWith("[1088] [DEV] "), EndsWith(text)));
    }
    close(collector);
}

TEST_F(Logging, AFragmentWaitsForCredentialsAndStaysUntilTheStoreHasIt)
{
    test::LoopbackHttpServer store;
    // The store refuses every request at first. A limit of one byte makes a single record fill a
    // fragment, so there is something to upload at once, but without credentials no request may go
    // out.
    store.Reply("*", {.Status = 503});
    LogManager::Init(Context.Set("s3.Endpoint", store.Url()).Set("FragmentBytes", 1), "s3");
    D::I().Log("for the store");
    LogManager::Flush();
    EXPECT_THAT(store.Requests(), IsEmpty());

    for (const char* key : {"s3.AccessKey", "s3.SecretKey", "s3.SessionToken", "s3.BucketName", "UDID"}) {
        LogManager::SetContext(key, Concat("my-", key));
    }
    // The values set above are announced together, once the last of them is in place.
    LogManager::SetContextChanged();
    LogManager::Flush();
    // The second Flush must not send again: after the refusal the appender waits before it
    // retries, so the store has seen one request.
    LogManager::Flush();
    EXPECT_THAT(store.Requests(), SizeIs(1));
    // Read while the upload is still pending, because the file is gone once the store accepts it.
    // The body that arrives later is compared with these bytes.
    const Bytes archive = File::ReadBytes(Directory::GetFiles(Folder + "/upload").at(0));

    store.Reply("*", {});
    // Moves the test clock past the wait for the retry, so that the next Flush sends the same
    // fragment again.
    TheClock.AdvanceSeconds(31);
    LogManager::Flush();
    const test::ReceivedRequest put = store.LastRequest();
    EXPECT_EQ(put.Method, "PUT");
    EXPECT_THAT(put.Path, testing::StartsWith("/my-s3.BucketName/logs/1088/DEV/2024-06-03/my-UDID/log_"));
    EXPECT_EQ(put.Headers.Get("x-amz-security-token"), "my-s3.SessionToken");
    EXPECT_EQ(put.Body, AsText(archive));
    EXPECT_THAT(Directory::GetFiles(Folder + "/upload"), IsEmpty());
}

/// A sink that holds its first batch until the test lets it go, as a stuck disk would.
class HeldSink final : public ILogSink
{
public:
    void Configure(const LogAppenderContext&) override {}

    // The lines are stored before the wait, so a test that sees the sink holding also knows they
    // were taken. Waiting gives up the mutex, which lets Release and Lines in. The release is
    // never taken back, so later batches pass straight through.
    void Write(std::span<const std::string> lines) override
    {
        std::unique_lock lock(m_Mutex);
        m_Lines.insert(m_Lines.end(), lines.begin(), lines.end());
        m_IsHolding = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_IsReleased; });
    }

    void WaitUntilHolding()
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_IsHolding; });
    }

    void Release()
    {
        const std::scoped_lock lock(m_Mutex);
        m_IsReleased = true;
        m_Changed.notify_all();
    }

    // Returns a copy made under the lock, since the appender's thread may be adding lines.
    std::vector<std::string> Lines()
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Lines;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Lines;
    bool m_IsHolding = false;
    bool m_IsReleased = false;
};

TEST(LogQueue, AStuckSinkHoldsAtMostItsBytesAndIsToldHowManyRecordsWentMissing)
{
    auto owned = std::make_unique<HeldSink>();
    // The appender owns the sink from the next line on. This reference stays good because the
    // appender lives until the end of the test.
    HeldSink& sink = *owned;
    ThreadedAppender appender(std::move(owned));
    appender.Append({.Text = "first"});
    // From here the writer is stuck with "first" in hand, so what follows can do nothing but queue
    // up.
    sink.WaitUntilHolding();

    // Long records, as a large message's dump is: a bound on their number would hold them all.
    constexpr size_t kLong = size_t{1} << 20;
    // Twice as many records as the byte limit has room for. With a limit of 4 MiB, say, that would
    // be 8 records of 1 MiB, of which at most 4 could wait.
    constexpr size_t kCount = 2 * ThreadedAppender::kMostQueuedBytes / kLong;
    for (size_t i = 0; i < kCount; ++i) {
        appender.Append({.Text = Format("{0} ", i) + std::string(kLong, 'x')});
    }
    sink.Release();
    appender.Flush();

    const std::vector<std::string> lines = sink.Lines();
    ASSERT_GE(lines.size(), 3U);
    EXPECT_THAT(lines.front(), HasSubstr("first"));
    // Two lines are not queued long records: "first" at the front and the notice at the end. A
    // record is a little longer than kLong because of its prefix, so one fewer than half may fit,
    // which is why the lower bound allows kCount / 2 - 1.
    const size_t kept = lines.size() - 2;
    EXPECT_LE(kept * kLong, ThreadedAppender::kMostQueuedBytes);
    EXPECT_GE(kept, kCount / 2 - 1);
    // Record 0 is still there: when the queue is full, new records are turned away and the old
    // ones stay.
    EXPECT_THAT(lines[1].substr(0, 100), HasSubstr("] 0 x"));
    EXPECT_EQ(lines.back().substr(0, 100),
              Format("{0} records were dropped: the appender could not keep up\n", kCount - kept));
}

TEST(ObjectStore, SignsARequestAsOtherClientsDo)
{
    const ObjectStoreAccount account{"http://127.0.0.1:9000", "eu-1", "bucket", "access", "secret", "token"};
    // The time is passed in, not read from a clock, so the same account, key and body give the
    // same signature on each run.
    const HttpRequest request = MakePutObjectRequest(account, "logs/a.zip", ToBytes("abc"), DateTime(2024, 6, 3, 12));
    // The signature is the one that curl computes for the same request.
    EXPECT_THAT(request.Headers.Get("Authorization"),
                HasSubstr("Signature=919799504f73deec2ba4fa6be0498191b825fda1c8bc2acd7ff15cd76ea15640"));
}

} // namespace
} // namespace QEL
