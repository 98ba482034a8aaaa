#include "base/files/File.h"
#include "core/settings/ClientSettings.h"
#include "engine/tasks/ThreadPool.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sdk/eventlog/PendingRecords.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

class EventLog : public test::SdkTest
{
protected:
    void Save(int count)
    {
        for (int i = 0; i < count; ++i) {
            Upload.SaveBatchLog(LogAction::SdkLogin, ToString(i), "Anonymous");
        }
    }

    UploadLogUtil& Upload = UploadLogUtil::Instance();
    sandbox::CollectorService& Collector = Box.Get<sandbox::CollectorService>();
};

TEST_F(EventLog, AnEventArrivesSignedAndWithTheCommonValues)
{
    StartSdk();
    Hub().AuthResultInfo.account_id_str = "42";
    Upload.UploadCallback(LogAction::CN_ZUB_LOGIN, "1", "bad luck", "Email", "extra");
    SettleRequests();

    const Json event = Collector.Events().at(0);
    EXPECT_EQ(event.At("action"), "zub_login");
    EXPECT_EQ(event.At("msg"), "bad luck");
    const Json common = Json::Parse(event.At("common_param").AsString());
    EXPECT_EQ(common.At("account_id"), "42");
    EXPECT_EQ(common.At("extension_param"), "extra");
}

TEST_F(EventLog, NothingIsSentOrKeptUnlessTheCollectorAsks)
{
    const auto expectSilence = [&] {
        RestartSdk();
        Upload.UploadCallback(LogAction::CN_ZUB_LOGIN, "1", "", "");
        Save(1);
        SettleRequests();
        EXPECT_TRUE(Box.Http().Journal("/sdklog/upload").empty());
        EXPECT_TRUE(PendingRecords::Read().empty());
    };
    Collector.Enable(false, false);
    expectSilence();

    Collector.Enable(true, true);
    QEL::ClientSettings::Current().LogSecretKey = "another key";
    expectSilence();
}

TEST_F(EventLog, RecordsOfOneMillisecondAreAllKeptAndLeaveOnlyWithTheirOwnBatch)
{
    StartSdk();
    Save(12);
    Save(1);
    ASSERT_EQ(PendingRecords::Read().size(), 12U);

    // The collector takes only the second batch.
    Box.Http().Post("/sdklog/batchupload", [](const sandbox::Request& request) {
        const bool isTaken = Json::Parse(request.Body).At(0).At("message") == "5";
        return sandbox::Response::Of(Json::Object({{"success", isTaken}}));
    });
    RestartSdk();

    EXPECT_EQ(Box.Http().Journal("/sdklog/batchupload").size(), 3U);
    std::vector<std::string> left;
    for (const TextMap& record : PendingRecords::Read()) {
        left.push_back(record.at("message"));
    }
    EXPECT_THAT(left, testing::ElementsAre("0", "1", "2", "3", "4", "10", "11"));
}

// Each record of a burst is a change of the whole list in the file: they are written one write at a time, so
// that the pool's other work, which the remote log's records wait for among others, is not held up behind them.
TEST_F(EventLog, ABurstOfRecordsIsWrittenOneWriteAtATimeInTheOrderOfTheRecords)
{
    StartSdk();
    const size_t threads = engine::ThreadPoolSize();
    Save(40);
    // One write at a time; the pool may give the next a thread of its own while the thread of the last one ends.
    EXPECT_LE(engine::ThreadPoolSize(), threads + 2);
    const std::vector<TextMap> records = PendingRecords::Read();
    ASSERT_EQ(records.size(), 40U);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].at("message"), ToString(i));
    }
}

TEST_F(EventLog, RecordsWaitWhileTheCollectorIsDown)
{
    StartSdk();
    Save(7);
    Box.Http().SetFault("/sdklog/batchupload", sandbox::HttpFault::Refuse);
    RestartSdk();
    EXPECT_EQ(PendingRecords::Read().size(), 7U);

    Box.Http().ClearFaults();
    RestartSdk();
    EXPECT_EQ(Collector.BatchRecords().size(), 7U);
    EXPECT_TRUE(PendingRecords::Read().empty());
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the
// collector's answer or its configuration: no batch counts as taken, every record waits for the next start, and then
// goes once.
TEST_F(EventLog, RecordsWaitWhileTheCollectorAnswersWithSomethingElse)
{
    test::AllowError("");
    StartSdk();
    Save(3);
    for (const sandbox::HttpFault fault : sandbox::kUnexpectedAnswers) {
        // In place of the records' answer, or of the configuration that lets them go.
        for (const char* route : {"/sdklog/batchupload", "/sdklog/config"}) {
            Box.Http().SetFault(route, fault, sandbox::HttpHost::kAlways);
            RestartSdk();
            EXPECT_EQ(PendingRecords::Read().size(), 3U) << route << " " << static_cast<int>(fault);
            Box.Http().ClearFaults();
        }
    }
    RestartSdk();
    EXPECT_EQ(Collector.BatchRecords().size(), 3U);
    EXPECT_TRUE(PendingRecords::Read().empty());
}

TEST_F(EventLog, ADamagedFileIsReplacedByTheNextRecord)
{
    test::ExpectError("The pending log records in");
    File::WriteText(GlobalUtil::sLogInfoPath(), std::string(5000, 'x'));
    StartSdk();
    Save(1);
    EXPECT_EQ(PendingRecords::Read().size(), 1U);
}

} // namespace
} // namespace ZUB
