#include "online/remotelog/RemoteLog.h"
#include "base/log/Log.h"
#include "core/settings/ClientSettings.h"
#include "core/web/WebUtils.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/SDKStatistics.h"
#include "protocol/messages/analytics.h"
#include "sandbox/http/HttpHost.h"
#include "support/base/BlockUntil.h"
#include "support/base/TestChild.h"
#include "support/engine/LoopbackHttpServer.h"
#include "support/online/OnlineTest.h"

#include <cstdio>
#include <cstdlib>

namespace QEL {
namespace {

class RemoteLogTest : public test::OnlineTest
{
protected:
    /// Until the worker has handed on all that waits and the stream has it.
    void Deliver()
    {
        PumpUntil([] { return RemoteLog::QueuedCount() == 0 && !RemoteLog::IsSending(); });
        SettleRequests();
    }

    std::vector<Ptr<ClientApplicationLog>> Logs(const std::string& type) const
    {
        std::vector<Ptr<ClientApplicationLog>> found;
        for (const auto& record : StreamRecords<ClientApplicationLog>()) {
            if (record->EventName == type) {
                found.push_back(record);
            }
        }
        return found;
    }
};

TEST_F(RemoteLogTest, RecordsFromBeforeTheStartAreDeliveredInOrder)
{
    RemoteLog::ResourceUpdate(0, "first", 10, 5);
    RemoteLog::ResourceUpdate(0, "second", 20, 6);
    EXPECT_TRUE(RemoteLog::IsSending());
    StartSdk();
    Deliver();

    const auto updates = Logs("client_resource_update");
    ASSERT_EQ(updates.size(), 2U);
    EXPECT_EQ(updates[0]->JsonAttrs.at("name"), "first");
    EXPECT_EQ(updates[1]->JsonAttrs.at("name"), "second");
    EXPECT_EQ(updates[0]->JsonAttrs.at("log_type"), "client_resource_update");
    EXPECT_EQ(updates[0]->JsonAttrs.at("size"), "10");
    // The start times of the SDK are among the first records.
    EXPECT_EQ(Logs("init_basic_sdk_time").size(), 2U);
}

TEST_F(RemoteLogTest, ARecordThatComesWhileTheWorkerEndsIsDeliveredToo)
{
    StartSdk();
    Deliver();
    RemoteLog::ResourceUpdate(0, "first", 10, 5);
    // The worker has handed the first record on, and the main thread has not yet heard that it ended.
    test::BlockUntil([&] { return Logs("client_resource_update").size() == 1; });
    ASSERT_TRUE(RemoteLog::IsSending());
    RemoteLog::ResourceUpdate(0, "second", 20, 6);
    Deliver();

    const auto updates = Logs("client_resource_update");
    ASSERT_EQ(updates.size(), 2U);
    EXPECT_EQ(updates[1]->JsonAttrs.at("name"), "second");
}

TEST_F(RemoteLogTest, ADownloadThatFailsIsReportedWithItsCodeAndAddress)
{
    StartSdk();
    RemoteLog::Start();
    test::LoopbackHttpServer server;
    bool failed = false;
    const Task<> download = Common::DownloadFromUrl(server.Url("/absent"), nullptr, [&] { failed = true; });
    PumpUntil([&] {
        Step(1);
        return download.IsCompleted();
    });
    Deliver();

    EXPECT_TRUE(failed);
    const auto updates = Logs("client_resource_update");
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_EQ(updates[0]->JsonAttrs.at("code"), "404");
    EXPECT_EQ(updates[0]->JsonAttrs.at("name"), server.Url("/absent"));
    EXPECT_EQ(updates[0]->JsonAttrs.at("size"), "0");
}

TEST_F(RemoteLogTest, EachDistinctEngineErrorIsSentOnceAndCutToItsLimits)
{
    StartSdk();
    RemoteLog::Start();
    test::AllowError("boom");
    const std::string longText = "boom " + std::string(300, 'x');
    for (int i = 0; i < 2; ++i) {
        base::LogError(longText);
    }
    base::LogWarning("only a warning");
    Step();
    Deliver();

    const auto errors = Logs("client_logic_error");
    ASSERT_EQ(errors.size(), 1U);
    const std::string& sent = errors[0]->JsonAttrs.at("error");
    EXPECT_EQ(sent.size(), RemoteLog::MaxExceptionMsgLen);
    EXPECT_EQ(RemoteLog::RepeatsOf(sent + ":" + errors[0]->JsonAttrs.at("stack")), 1);
    EXPECT_TRUE(Logs("client_common_log").empty());
}

TEST_F(RemoteLogTest, TheRecordStreamsOwnErrorsDoNotFeedTheRemoteLog)
{
    // The stream is unreachable, so every put fails with an error of the stream's own.
    ClientSettings settings = ClientSettings::Current();
    const std::string endpoint = settings.Services.RecordStreamEndpoint;
    settings.Services.RecordStreamEndpoint = "http://127.0.0.1:1/recordstream";
    ClientSettings::Apply(settings);
    test::AllowError("[DefaultKinesisProcessor]");
    StartSdk();
    RemoteLog::Start();
    RemoteLog::Log("Test", "Run", "offline");
    Deliver();
    RunFor(4);
    Step();
    EXPECT_GT(test::CountErrors("[DefaultKinesisProcessor]"), 0);

    settings.Services.RecordStreamEndpoint = endpoint;
    ClientSettings::Apply(settings);
    KinesisAnalytics::Reset();
    KinesisAnalytics::Init();
    PumpUntil([] { return SDKStatistics::Inited(); });
    RunFor(3);
    Deliver();
    EXPECT_TRUE(Logs("client_logic_error").empty());
    EXPECT_EQ(Logs("client_common_log").size(), 1U);
}

TEST_F(RemoteLogTest, AResumeWithoutAPauseTakesNoTimeAndAMissingValueIsEmptyText)
{
    StartSdk();
    RemoteLog::OnApplicationPause(false);
    RemoteLog::ExtraSDK("SDKShare:Facebook", "Error", "");
    SDKStatistics::Attributes attributes;
    attributes["log_type"] = "client_extra_sdk";
    attributes["msg"] = std::nullopt;
    SDKStatistics::TraceApplicationLog("client_extra_sdk", attributes);
    Deliver();

    const auto pauses = Logs("client_application_pause");
    ASSERT_EQ(pauses.size(), 1U);
    EXPECT_EQ(pauses[0]->JsonAttrs.at("time_ms"), "0");
    EXPECT_EQ(pauses[0]->JsonAttrs.at("pause"), "0");
    const auto extras = Logs("client_extra_sdk");
    ASSERT_EQ(extras.size(), 2U);
    EXPECT_EQ(extras[1]->JsonAttrs.at("msg"), "");
}

TEST_F(RemoteLogTest, TheWaitForTheStatisticsEndsAtShutdown)
{
    RemoteLog::ClientPing(20, 25);
    EXPECT_TRUE(RemoteLog::IsSending());
    RemoteLog::Stop();
    PumpUntil([] { return !RemoteLog::IsSending(); });
    EXPECT_EQ(RemoteLog::QueuedCount(), 1U);
}

constexpr const char* kExitVariable = "Q7_REMOTE_LOG_EXIT_CHILD";
constexpr int kExitRecords = 3000;

// A program may return from main while the worker still hands records on from its thread of the pool, as the
// benchmark programs did: the statics then go while the worker reads them. Under the sanitizers a use of what is gone
// ends the child with a report, and without them it corrupted the heap. Where the worker stands when the statics go
// differs from one end to the next, so the child ends a few times.
TEST(RemoteLogExit, AProcessThatEndsWhileTheWorkerSendsEndsCleanly)
{
    for (int run = 0; run < 4; ++run) {
        test::TestChild child("RemoteLogExitChild.*", {std::string(kExitVariable) + "=1"}, "exit:");
        ASSERT_TRUE(child.WaitFor("sending")) << child.Output;
        EXPECT_EQ(child.Wait(), 0) << "end " << run << ":\n" << child.Output;
    }
}

/// The process of the test above; it does nothing when it runs by itself.
class RemoteLogExitChild : public RemoteLogTest
{};

TEST_F(RemoteLogExitChild, EndsTheProcessWhileTheWorkerSends)
{
    if (!std::getenv(kExitVariable)) {
        GTEST_SKIP() << "only as the child of RemoteLogExit";
    }
    StartSdk();
    for (int i = 0; i < kExitRecords; ++i) {
        RemoteLog::ResourceUpdate(0, "record " + std::to_string(i), 10, 5);
    }
    // The worker has begun on its thread and has most of the queue before it.
    PumpUntil([] { return RemoteLog::QueuedCount() < kExitRecords; });
    // The servers of this process, which no program of the game holds, end first: only the game's threads run on.
    Sandbox.Http().Stop();
    std::printf("exit:sending %zu\n", RemoteLog::QueuedCount());
    std::fflush(stdout);
    std::exit(0);
}

} // namespace
} // namespace QEL
