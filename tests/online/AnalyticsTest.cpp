/*
 * Drives the analytics against a sandboxed record stream and checks what arrives, what waits in
 * cache files and what is dropped. A trace call makes a record with a sequence number; the default
 * processor gives it an id and puts it on its own, while the batch processor gathers events and
 * sends them together. Faults on the two HTTP paths make the stream refuse, stall or answer
 * wrongly. Requests move on while a test pumps, so the tests settle, run or drain before they
 * look. Settings are applied before the SDK or the stream starts, and the static debug switches
 * are put back at the end.
 */
#include "protocol/messages/analytics.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/FileStream.h"
#include "base/files/Path.h"
#include "base/text/Strings.h"
#include "core/prefs/FilePrefs.h"
#include "core/prefs/IPrefs.h"
#include "core/settings/ClientSettings.h"
#include "engine/platform/Folders.h"
#include "online/analytics/BatchKinesisProcessor.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/analytics/IdentityPoolCredentials.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/RecordStreamClient.h"
#include "online/analytics/SDKStatistics.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "online/settings/SDKConfig.h"
#include "sandbox/http/HttpHost.h"
#include "support/base/ExpectedErrors.h"
#include "support/base/SmallDisk.h"
#include "support/core/LogCapture.h"
#include "support/online/OnlineTest.h"

namespace QEL {
namespace {

using sandbox::HttpFault;

// Single records and batches go to different paths, so the journal can tell which processor has
// sent something.
constexpr const char* kPuts = "/recordstream/records";
constexpr const char* kBatches = "/recordstream/records/batch";

// Shortcuts to the running processor and its cache folder, with the two steps that the cache tests
// share: starting the stream again and draining it.
class AnalyticsTest : public test::OnlineTest
{
protected:
    static SDKStatistics& Statistics() { return *SDKHandler::Statistics(); }
    // This is null after a reset until the new start has finished, so a test that restarts the
    // stream waits before it uses the processor.
    static std::shared_ptr<DefaultKinesisProcessor> Processor() { return KinesisAnalytics::Processor(); }
    static std::string Folder() { return SDKConfig::KinesisConfig::KinesisCachedDataDir(); }
    static std::vector<std::string> CacheFiles(const std::string& pattern = "*")
    {
        std::vector<std::string> names;
        for (const std::string& path : Directory::GetFiles(Folder(), pattern)) {
            names.push_back(Path::GetFileName(path));
        }
        return names;
    }

    /// A new process on the same device: the stream starts again from its files.
    void RestartStream()
    {
        KinesisAnalytics::Reset();
        KinesisAnalytics::Init();
        // Init returns before the processor is there, and the callers use it right after this
        // method.
        PumpUntil([] { return KinesisAnalytics::Processor() != nullptr; });
    }

    /// Lets the per-second drain run until nothing waits and nothing is under way.
    void Drain()
    {
        RunUntil([&] {
            SettleRequests();
            // Both counts matter: a record that has left the cache is still under way until its
            // answer comes, and a failed one may have to wait again.
            return Processor()->CachedDataNum() == 0 && Processor()->RunningRequestNum() == 0;
        });
    }
};

TEST_F(AnalyticsTest, RecordsReachTheStreamInOrderWithTheirSequenceAndPartition)
{
    StartSdk();
    Statistics().TraceUserClick("button", "city", "shop", "");
    Statistics().TraceUserClick("close", "shop", "city", "");
    Statistics().TraceUserEvent("a", "b", {"x", "y"});
    SettleRequests();

    const auto clicks = StreamRecords<UserClick>();
    ASSERT_EQ(clicks.size(), 2U);
    EXPECT_EQ(clicks[0]->ControlId, "button");
    // Each record type has its own sequence: the clicks take 1 and 2, and the event further down
    // starts at 1 again.
    EXPECT_EQ(clicks[0]->Sid, 1);
    EXPECT_EQ(clicks[1]->Sid, 2);
    EXPECT_EQ(clicks[0]->GameCd, 1088);
    EXPECT_EQ(clicks[0]->EventId, "-1");
    EXPECT_EQ(clicks[0]->SessionId, SDKStatistics::SessionID());
    EXPECT_EQ(clicks[0]->SessionId.size(), 32U);
    EXPECT_EQ(clicks[0]->JsonAttrs.Keys(), std::vector<std::string>{"Build"});

    const auto events = StreamRecords<UserEvent>();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]->Sid, 1);
    // The event's parameter leads, then comes Build, then the free values, which are named by
    // their position from 1.
    EXPECT_EQ(events[0]->JsonAttrs.Keys(),
              (std::vector<std::string>{"EventParamter", "Build", "attribute1", "attribute2"}));
    // The store keeps the last number used, not the next one: two clicks leave a 2, under a key
    // made of a prefix and the type's name.
    EXPECT_EQ(FilePrefs::I(SDKStatistics::SequenceFile).Get<int64_t>("Kinesis_pb_user_click"), 2);

    for (const auto& record : Stream().Records()) {
        EXPECT_EQ(record.StreamName, "bi_client_pb");
    }
    const auto records = NumberedRecords();
    ASSERT_FALSE(records.empty());
    // Unlike the sequences, the record id is one counter for all types. The event was traced last,
    // so the last id given out must be the one in its partition key.
    const int64_t lastId = FilePrefs::I(DefaultKinesisProcessor::RecordIdFile).Get<int64_t>("KinesisRecordId");
    EXPECT_EQ(records.back().PartitionKey, DefaultKinesisProcessor::PartitionKey(lastId, "pb_user_event"));
    // A record that has been delivered must leave no file behind, or the next start would send it
    // a second time.
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AnalyticsTest, WhileTheStreamIsDownRecordsWaitInTheCacheAndDrainAfterARestart)
{
    StartSdk();
    test::AllowError("[DefaultKinesisProcessor]");
    Sandbox.Http().SetFault(kPuts, HttpFault::Refuse);
    for (const char* control : {"one", "two", "three", "four"}) {
        Statistics().TraceUserClick(control, "", "", "");
    }
    SettleRequests();
    // Five seconds outlast the retries of this run, which are the first send and one from each of
    // three generations a second apart. The files must still be there afterwards for the restart
    // to find.
    RunFor(5);
    SettleRequests();
    EXPECT_EQ(CacheFiles("*UserClick.bin").size(), 4U);
    EXPECT_TRUE(StreamRecords<UserClick>().empty());

    Sandbox.Http().ClearFaults();
    RestartStream();
    // After a start, all files belong to the first generation. The count is compared with the
    // folder and not with 4, because the SDK's own start may have left records there too.
    EXPECT_EQ(Processor()->GenerationSizes()[0], CacheFiles().size());
    Drain();

    const auto clicks = StreamRecords<UserClick>();
    ASSERT_EQ(clicks.size(), 4U);
    std::vector<std::string> controls;
    for (const auto& click : clicks) {
        controls.push_back(click->ControlId);
    }
    // The drain has to follow the order of the traces, although the records come from separate
    // files.
    EXPECT_EQ(controls, (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(CacheFiles().empty());
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the stream's
// answer stores nothing: each record waits in the cache as it does while the stream is down, and drains after a
// restart.
TEST_F(AnalyticsTest, AnAnswerOfAnotherKindKeepsTheRecordForTheNextTry)
{
    StartSdk();
    test::AllowError("[DefaultKinesisProcessor]");
    std::vector<std::string> sent;
    for (const HttpFault fault : sandbox::kUnexpectedAnswers) {
        Sandbox.Http().SetFault(kPuts, fault);
        // Each click carries the number of its fault, so the comparison at the end shows which
        // answer lost, doubled or moved a record.
        sent.push_back("fault " + std::to_string(static_cast<int>(fault)));
        Statistics().TraceUserClick(sent.back(), "", "", "");
        SettleRequests();
        RunFor(5);
        SettleRequests();
        // The count grows by one with each fault: the new record is kept, and those of the earlier
        // faults have not been given up meanwhile.
        EXPECT_EQ(CacheFiles("*UserClick.bin").size(), sent.size()) << sent.back();
    }
    EXPECT_TRUE(StreamRecords<UserClick>().empty());

    Sandbox.Http().ClearFaults();
    RestartStream();
    Drain();
    std::vector<std::string> controls;
    for (const auto& click : StreamRecords<UserClick>()) {
        controls.push_back(click->ControlId);
    }
    EXPECT_EQ(controls, sent);
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AnalyticsTest, AFourthRecordWaitsInMemoryWhileThreeAreUnderWay)
{
    StartSdk();
    Sandbox.Http().SetFault(kPuts, HttpFault::Stall);
    for (const char* control : {"one", "two", "three", "four"}) {
        Statistics().TraceUserClick(control, "", "", "");
    }
    // The stalled requests are never answered while the fault stands, so three stay open and hold
    // every place that the processor has. Of four records, 4 - 3 = 1 is left in memory.
    PumpUntil([&] { return Sandbox.Http().StalledCount() == 3; });
    EXPECT_EQ(Processor()->InMemoryCount(), 1U);
    EXPECT_EQ(Processor()->RunningRequestNum(), 3);

    Sandbox.Http().ClearFaults();
    Drain();
    // Once the fault is lifted, the three open requests and the waiting record all arrive, and
    // none of them twice.
    EXPECT_EQ(StreamRecords<UserClick>().size(), 4U);
}

TEST_F(AnalyticsTest, TheStartKeepsOnlyRecordFilesAndAtMostFiveHundred)
{
    StartSdk();
    // The stream is stopped while the folder is filled, so that the restart meets these files as
    // the remains of an earlier process.
    KinesisAnalytics::Reset();
    Directory::Create(Folder());
    File::WriteText(Path::Combine(Folder(), "notes.txt"), "x");
    UserEvent record;
    record.EventName = "kept";
    // Three files more than the limit of 500, each named as the processor itself would name it, so
    // that only the number can be a reason to delete one.
    for (int id = 1; id <= 503; ++id) {
        const std::string key = DefaultKinesisProcessor::PartitionKey(id, "pb_user_event");
        File::WriteBytes(
            Path::Combine(Folder(), DefaultKinesisProcessor::CacheFileName(id, key, "bi_client_pb", record)),
            record.ToBytes());
    }
    // With the puts stalled, no record is delivered and no file is deleted for that reason: what
    // is missing from the folder was removed by the start itself.
    Sandbox.Http().SetFault(kPuts, HttpFault::Stall);
    RestartStream();
    EXPECT_EQ(Processor()->GenerationSizes()[0], 500U);
    // The files beyond the limit are gone from the disk as well, not merely left out of the
    // generation. Otherwise they would pile up from start to start.
    EXPECT_EQ(CacheFiles().size(), 500U);
    EXPECT_EQ(std::ranges::count(CacheFiles(), "notes.txt"), 0);
    Sandbox.Http().ClearFaults();
}

TEST_F(AnalyticsTest, ACacheFileThatDoesNotDecodeIsDeletedAndNothingIsSent)
{
    StartSdk();
    KinesisAnalytics::Reset();
    Directory::Create(Folder());
    // The name holds the record id, the partition key, the stream and the record type, parted by
    // semicolons. It is well formed, so the file is taken as a record and fails only when its
    // content is decoded.
    const std::string name = "KinesisRecord_5;0005-pb_user_event;bi_client_pb;UserEvent.bin";
    File::WriteBytes(Path::Combine(Folder(), name), ToBytes("\xff\xff\xff\xff"));
    test::ExpectError("[DefaultKinesisProcessor] load cached data failed");
    RestartStream();
    Drain();
    // A file that cannot be decoded now never will be, so it is deleted after the error. If it
    // stayed, each start would stumble over it again.
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(StreamRecords<UserEvent>().empty());
}

TEST_F(AnalyticsTest, FreeAttributesAreNamedInOrderAndATakenNameFailsTheTrace)
{
    StartSdk();
    test::AllowError("打点事件");
    Statistics().TraceUserEvent("six", "p", {"1", "2", "3", "4", "5", "6"});
    const SDKStatistics::Texts names{"first"};
    // Two values but one name: the first value takes it, and the second falls back to its
    // position, attribute2. This form passes no parameter, so the record has no EventParamter key.
    Statistics().TraceUserEvent("named", SDKStatistics::Texts{"x", "y"}, names);
    // The statistics add Build themselves, so a caller's attribute of that name collides with it.
    // The call throws before a record is made, which leaves two events in the stream and not
    // three.
    EXPECT_THROW(Statistics().TraceUserEvent("taken", "p", "Build", {}), std::invalid_argument);
    SettleRequests();

    const auto events = StreamRecords<UserEvent>();
    ASSERT_EQ(events.size(), 2U);
    // Six values with EventParamter and Build make eight. Too many values are logged as an error,
    // but none is cut off.
    EXPECT_EQ(events[0]->JsonAttrs.size(), 8U);
    EXPECT_EQ(events[0]->JsonAttrs.at("attribute6"), "6");
    EXPECT_EQ(events[1]->JsonAttrs.Keys(), (std::vector<std::string>{"Build", "first", "attribute2"}));
    EXPECT_EQ(test::CountErrors("打点事件参数过多"), 1);
    EXPECT_EQ(test::CountErrors("打点事件 和 变量不匹配"), 1);
}

TEST_F(AnalyticsTest, BothFormsOfAnApplicationLogLeadWithItsParameterAndTheDeviceBeforeTheBuildAndTheirOwn)
{
    StartSdk();
    Statistics().TraceApplicationLog("listed", "p", {"x"});
    SDKStatistics::Attributes attributes;
    attributes["log_type"] = "mapped";
    SDKStatistics::TraceApplicationLog("mapped", attributes);
    SettleRequests();

    std::vector<Ptr<ClientApplicationLog>> logs;
    for (const auto& log : StreamRecords<ClientApplicationLog>()) {
        // Application logs from elsewhere in the SDK may stand in the stream as well, so the two
        // of this test are picked by their names.
        if (log->EventName == "listed" || log->EventName == "mapped") {
            logs.push_back(log);
        }
    }
    ASSERT_EQ(logs.size(), 2U);
    EXPECT_EQ(logs[0]->EventName, "listed");
    EXPECT_EQ(logs[0]->JsonAttrs.Keys(), (std::vector<std::string>{"EventParamter", "UDID", "Build", "attribute1"}));
    EXPECT_EQ(logs[0]->JsonAttrs.at("EventParamter"), "p");
    EXPECT_EQ(logs[1]->EventName, "mapped");
    // The caller's log_type comes after Build although it was in the map before the call: the
    // common attributes are put in front, not appended.
    EXPECT_EQ(logs[1]->JsonAttrs.Keys(), (std::vector<std::string>{"EventParamter", "UDID", "Build", "log_type"}));
    // The mapped form has no parameter to pass, yet the key is there with an empty text, so both
    // forms give records of the same shape.
    EXPECT_EQ(logs[1]->JsonAttrs.at("EventParamter"), "");
    for (const auto& log : logs) {
        EXPECT_EQ(log->AppVersion, AppInfos::Version());
        EXPECT_EQ(log->JsonAttrs.at("UDID"), PlatformInfo::I().GetUDID());
    }
}

TEST_F(AnalyticsTest, ARegionPairNamesThePoolsRegionAndThenTheStreamsAndThreeNamesMakeNoClient)
{
    ClientSettings settings = ClientSettings::Current();
    // The first region is for the identity pool that gives the credentials, the second for the
    // stream. Swapped, each client would ask in the wrong place.
    settings.Services.RecordStreamRegion = "eu-west-1;us-west-2";
    ClientSettings::Apply(settings);
    StartSdk();
    ASSERT_TRUE(KinesisAnalytics::KinesisCredentials());
    EXPECT_EQ(KinesisAnalytics::KinesisCredentials()->Region(), "eu-west-1");
    EXPECT_EQ(KinesisAnalytics::KinesisClient()->StreamRegion(), "us-west-2");
    EXPECT_EQ(KinesisAnalytics::KinesisCognitoIdentityRegion, "eu-west-1");
    EXPECT_EQ(KinesisAnalytics::KinesisRegion, "us-west-2");
    Statistics().TraceUserClick("button", "", "", "");
    SettleRequests();
    EXPECT_EQ(StreamRecords<UserClick>().size(), 1U);
    EXPECT_FALSE(KinesisAnalytics::KinesisCredentials()->Token().empty());

    settings.Services.RecordStreamRegion = "eu-west-1;us-west-2;ap-south-1";
    ClientSettings::Apply(settings);
    test::ExpectError("[KinesisAnalytics] regs == null || regs.Length != 2!");
    // The changed setting takes effect only when the analytics start again, hence the reset before
    // Init.
    KinesisAnalytics::Reset();
    KinesisAnalytics::Init();
    // The processor still comes, once the worker is done, without a client: each record gets its id and is dropped.
    PumpUntil([] { return KinesisAnalytics::Processor() != nullptr; });
    EXPECT_EQ(test::CountErrors("regs.Length != 2"), 1);
    EXPECT_FALSE(KinesisAnalytics::KinesisClient());
    EXPECT_EQ(Log.Count("Kinesis Init Result : False"), 1);
    IPrefs& ids = FilePrefs::I(DefaultKinesisProcessor::RecordIdFile);
    const int64_t before = ids.Get<int64_t>(DefaultKinesisProcessor::RecordIdKey);
    // The first half of the test has sent requests of its own, which must not count in the check
    // that nothing goes out.
    Sandbox.Http().ClearJournal();
    Statistics().TraceUserClick("dropped", "", "", "");
    SettleRequests();
    // The id moves on by one although the record goes nowhere, so a gap in the ids does not mean
    // that a delivery failed.
    EXPECT_EQ(ids.Get<int64_t>(DefaultKinesisProcessor::RecordIdKey), before + 1);
    EXPECT_TRUE(Sandbox.Http().Journal("/recordstream/*").empty());
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(AnalyticsTest, ARecordThatHasUsedItsRetriesIsToldWithWhatItHolds)
{
    AppInfos::DebugAnalytics = true;
    // The logger writes only while the debug switch is on and this callback says that there is a
    // console, so the test sets both before the SDK starts.
    KinesisAnalyticsLogger::HasDebugConsole = [] { return true; };
    StartSdk();
    test::AllowError("[DefaultKinesisProcessor]");
    Sandbox.Http().SetFault(kPuts, HttpFault::Refuse);
    Statistics().TraceUserClick("tired", "", "", "");
    // Sent, then once from each of the three generations, a second apart.
    const auto told = [&] {
        return Log.Lines("[DefaultKinesisProcessor] Kinesis cached record over max retry times. name:");
    };
    RunUntil([&] {
        SettleRequests();
        // Records from the SDK's own start may run out of retries too, so the wait is for the line
        // of the click and not for just any line.
        return std::ranges::any_of(told(), [](const std::string& line) { return Contains(line, "-pb_user_click"); });
    });
    const std::vector<std::string> lines = told();
    const auto click =
        std::ranges::find_if(lines, [](const std::string& line) { return Contains(line, "-pb_user_click"); });
    EXPECT_TRUE(Contains(*click, "value:{")) << *click;
    EXPECT_TRUE(Contains(*click, "\"tired\"")) << *click;
    // Both switches are static and would stay on for the tests that follow in the same process.
    AppInfos::DebugAnalytics = false;
    KinesisAnalyticsLogger::HasDebugConsole = nullptr;
    Sandbox.Http().ClearFaults();
}

TEST_F(AnalyticsTest, WithoutAnAddressNewRecordsAreDroppedAndTheOldFilesWait)
{
    ClientSettings settings = ClientSettings::Current();
    // The address is removed before the SDK starts, because the client is made during the start
    // and is not made without one.
    settings.Services.RecordStreamEndpoint.clear();
    ClientSettings::Apply(settings);
    Directory::Create(Folder());
    UserEvent record;
    record.EventName = "earlier";
    // The file is named as a run with an address would have left it, so nothing but the missing
    // client keeps it from being sent.
    const std::string earlier = DefaultKinesisProcessor::CacheFileName(
        7, DefaultKinesisProcessor::PartitionKey(7, "pb_user_event"), "bi_client_pb", record);
    File::WriteBytes(Path::Combine(Folder(), earlier), record.ToBytes());

    StartSdk();
    EXPECT_FALSE(KinesisAnalytics::KinesisClient());
    Statistics().TraceUserClick("button", "", "", "");
    Drain();
    // Only the old file is left: the click has not been cached, and the earlier record has been
    // neither sent nor deleted. It can go out once an address is set again.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{earlier});
    EXPECT_TRUE(Stream().Records().empty());
    EXPECT_TRUE(Sandbox.Http().Journal("/recordstream/*").empty());
}

/// Batches of at most three, or whatever waited more than two seconds.
class BatchAnalyticsTest : public AnalyticsTest
{
protected:
    void SetUp() override
    {
        StartSdk();
        // The start sends requests of its own, and the tests count requests from zero.
        Sandbox.Http().ClearJournal();
    }

    static Ptr<UserEvent> Event(const std::string& name)
    {
        auto record = New<UserEvent>();
        record->EventName = name;
        return record;
    }

    std::vector<std::string> StoredEvents() const
    {
        std::vector<std::string> names;
        for (const auto& record : Stream().Records()) {
            // The default processor's records of the SDK's own start stand beside them.
            if (record.PartitionKey.find("-pb_") != std::string::npos) {
                continue;
            }
            UserEvent event;
            event.Decode(record.Data);
            // Key and event name are joined, so that one comparison shows the order and also that
            // no entry was stored under another's key.
            names.push_back(record.PartitionKey + ":" + event.EventName);
        }
        return names;
    }

    // Counts requests, not records: a batch of four adds one.
    size_t BatchCount() const { return Sandbox.Http().Journal(kBatches).size(); }

    // Made with the fixture, thus before SetUp starts the SDK; the tests trace into it only
    // afterwards. Its arguments are the stream, the size and the seconds.
    const Ptr<BatchKinesisProcessor> batches = New<BatchKinesisProcessor>("bi_client_pb", 3, 2.0f);
};

TEST_F(BatchAnalyticsTest, AFullBufferLeavesAsOneBatchAndTheNextFillsMeanwhile)
{
    Sandbox.Http().SetFault(kBatches, HttpFault::Stall);
    batches->TraceEvent("k1", *Event("one"));
    batches->TraceEvent("k2", *Event("two"));
    SettleRequests();
    // Two records are one short of the size of three, so no request has gone out yet.
    EXPECT_EQ(BatchCount(), 0U);

    batches->TraceEvent("k3", *Event("three"));
    PumpUntil([&] { return Sandbox.Http().StalledCount() == 1; });
    EXPECT_TRUE(batches->IsBusy());
    // Four records are more than a full buffer, yet they must wait, as only one batch is under way
    // at a time.
    for (const char* name : {"four", "five", "six", "seven"}) {
        batches->TraceEvent(std::string("k-") + name, *Event(name));
    }
    EXPECT_EQ(batches->WaitingCount(), 4U);
    EXPECT_EQ(BatchCount(), 1U);

    Sandbox.Http().ClearFaults();
    SettleRequests();
    EXPECT_FALSE(batches->IsBusy());
    EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"k1:one", "k2:two", "k3:three"}));

    // The four that waited leave together on the next check.
    RunFor(1.5);
    SettleRequests();
    // Two requests carry 3 + 4 = 7 records. The size of three says when a batch may leave, not how
    // much it may hold.
    EXPECT_EQ(BatchCount(), 2U);
    EXPECT_EQ(StoredEvents().size(), 7U);
    EXPECT_EQ(StoredEvents().back(), "k-seven:seven");
    EXPECT_EQ(batches->WaitingCount(), 0U);
    EXPECT_TRUE(Sandbox.Http().Journal(kPuts).empty());
}

TEST_F(BatchAnalyticsTest, ABufferThatIsNotFullLeavesOnceItsTimeIsOver)
{
    batches->TraceEvent("k1", *Event("alone"));
    // After one second the record is younger than the limit of two and stays. The two seconds
    // below bring it to three, and it leaves alone.
    RunFor(1.0);
    SettleRequests();
    EXPECT_EQ(BatchCount(), 0U);
    RunFor(2.0);
    SettleRequests();
    EXPECT_EQ(StoredEvents(), std::vector<std::string>{"k1:alone"});
}

TEST_F(BatchAnalyticsTest, RefusedEntriesAreLoggedAndDroppedWhileTheOthersAreKept)
{
    // The diagnostics are written while the analytics' debug switch is on and the developer console is set up.
    AppInfos::DebugAnalytics = true;
    KinesisAnalyticsLogger::HasDebugConsole = [] { return false; };
    // The debug switch alone is not enough: without a console there is no logger, so callers have
    // to expect null here.
    EXPECT_EQ(KinesisAnalyticsLogger::I(), nullptr);
    KinesisAnalyticsLogger::HasDebugConsole = [] { return true; };
    const test::LogCapture log;
    // The stream refuses single entries by their key while the request as a whole succeeds, so the
    // processor has to look at the result of each entry.
    Stream().RefuseBatchEntriesOf("-hot");
    batches->TraceEvent("k1-hot", *Event("refused"));
    batches->TraceEvent("k2", *Event("kept"));
    batches->TraceEvent("k3-hot", *Event("refused too"));
    SettleRequests();
    Stream().RefuseBatchEntriesOf("");
    // Three seconds are longer than the buffer's limit of two, so a refused entry that had been
    // put back would have left in a second batch by now.
    RunFor(3.0);
    SettleRequests();

    EXPECT_EQ(StoredEvents(), std::vector<std::string>{"k2:kept"});
    EXPECT_EQ(BatchCount(), 1U);
    EXPECT_EQ(log.Count("[BatchKinesisProcessor] send cache complete, FailedRecordCount:2"), 1);
    EXPECT_EQ(log.Count("[BatchKinesisProcessor] send failed: Rate exceeded for shard of k1-hot"), 1);
    EXPECT_EQ(log.Count("[BatchKinesisProcessor] send failed: Rate exceeded for shard of k3-hot"), 1);
    // The broader text counts both lines above and nothing else, so the entry that was kept has
    // not been reported as failed.
    EXPECT_EQ(log.Count("[BatchKinesisProcessor] send failed"), 2);
    AppInfos::DebugAnalytics = false;
    KinesisAnalyticsLogger::HasDebugConsole = nullptr;
}

TEST_F(BatchAnalyticsTest, AFailedBatchIsDroppedAndTheProcessorGoesOn)
{
    AppInfos::DebugAnalytics = true;
    KinesisAnalyticsLogger::HasDebugConsole = [] { return true; };
    const test::LogCapture log;
    Sandbox.Http().SetFault(kBatches, HttpFault::Refuse);
    for (const char* name : {"a", "b", "c"}) {
        batches->TraceEvent(name, *Event(name));
    }
    SettleRequests();
    // A failure has to clear the busy state as a success does. If it did not, the processor would
    // hold back every later batch.
    EXPECT_FALSE(batches->IsBusy());
    EXPECT_EQ(log.Count("[BatchKinesisProcessor] [Exception] send cache exception"), 1);
    EXPECT_TRUE(StoredEvents().empty());

    Sandbox.Http().ClearFaults();
    for (const char* name : {"d", "e", "f"}) {
        batches->TraceEvent(name, *Event(name));
    }
    SettleRequests();
    // Only the second three are stored: the failed batch was not put back in front of them.
    EXPECT_EQ(StoredEvents(), (std::vector<std::string>{"d:d", "e:e", "f:f"}));
    AppInfos::DebugAnalytics = false;
    KinesisAnalyticsLogger::HasDebugConsole = nullptr;
}

TEST_F(AnalyticsTest, TheTestFlagIsSetOutsideProduction)
{
    AppInfos::SetEntranceType(2);
    StartSdk();
    EXPECT_EQ(SDKStatistics::TestFlagProperty(), 1);
    AppInfos::SetEntranceType(3);
    // Init runs again after the change, so that the flag follows the new entrance type: 1 for type
    // 2, and 0 for type 3.
    Statistics().Init();
    EXPECT_EQ(SDKStatistics::TestFlagProperty(), 0);
}

// These come last: the statistics keep the sequence store of the first profile that they meet for the rest of the
// process, and the one-process run of these tests counts from it.

// What fails on a read-only profile is logged, but a failure of the analytics or the remote log never becomes a record
// that fails again, and a save that failed waits before it is tried again.
TEST_F(AnalyticsTest, OnAReadOnlyProfileTheRecordsGoOutAndNoFailureFeedsItself)
{
    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    // The small disk is in place before anything starts, so that the files of the SDK and of the
    // remote log lie on it.
    test::SmallDisk disk(Folders::Persistent(), 8 << 20);
    RemoteLog::Start();
    StartSdk();
    // The SDK's start sends records while the disk can still be written. They are counted here and
    // subtracted below.
    const size_t before = NumberedRecords().size();
    disk.SetReadOnly(true);
    test::AllowError("");

    for (int i = 0; i < 10; ++i) {
        Statistics().TraceUserClick("button", "city", "shop", "");
    }
    // Thirty seconds give a loop time to show: if a failed save made a record whose save failed in
    // turn, the number would go on growing.
    for (int second = 0; second < 30; ++second) {
        WaitForQuietStream();
        RunFor(1);
    }
    EXPECT_EQ(StreamRecords<UserClick>().size(), 10U);
    // Exactly the ten clicks were added. Any further record would stem from a failure that was
    // logged.
    EXPECT_EQ(NumberedRecords().size() - before, 10U);
    // Ten records and thirty seconds yield at most four errors, because a failed save waits before
    // the next try instead of failing with each record.
    EXPECT_LE(test::CountErrors(), 4);
    RemoteLog::Stop();
}

TEST_F(AnalyticsTest, OnAFullProfileWithTheStreamDownNoFailureFeedsItself)
{
    if (!test::SmallDisk::IsPossible()) {
        GTEST_SKIP() << test::SmallDisk::kNoRight;
    }
    test::SmallDisk disk(Folders::Persistent(), 8 << 20);
    RemoteLog::Start();
    StartSdk();
    test::AllowError("");
    FileStream filler(Folders::Persistent() + "/filler", FileStream::Mode::Create);
    // Pieces of 64 KiB fill the disk quickly, and single bytes then take what is left, so that not
    // even a tiny cache file finds room. Each endless loop ends with the error of the write that
    // no longer fits.
    for (const size_t piece : {1 << 16, 1}) {
        EXPECT_THROW(for (;;) { filler.Write(std::string(piece, 'x')); }, IoError);
    }
    Sandbox.Http().SetFault(kPuts, HttpFault::Refuse);
    // Cleared after the fault is set, so that the count below starts with the clicks and leaves
    // out the requests of the SDK's start.
    Sandbox.Http().ClearJournal();

    for (int i = 0; i < 5; ++i) {
        Statistics().TraceUserClick("button", "city", "shop", "");
    }
    for (int second = 0; second < 30; ++second) {
        WaitForQuietStream();
        RunFor(1);
    }
    // The stream's client tries each record six times; a record that cannot be cached is then dropped.
    EXPECT_EQ(std::ranges::count(Requests(), std::string("POST ") + kPuts), 5 * 6);
    EXPECT_TRUE(CacheFiles().empty());
    // A record that is dropped must give its place back too. With three places, three lost ones
    // would stop the processor for good.
    EXPECT_EQ(Processor()->RunningRequestNum(), 0);
    RemoteLog::Stop();
}

} // namespace
} // namespace QEL
