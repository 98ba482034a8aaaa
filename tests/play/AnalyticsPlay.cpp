/*
 * Plays into the city and checks the analytics records that reach the sandbox's record stream. The
 * helpers read and decode the stream afresh at each call, so a test can poll them until the game
 * has sent what it waits for.
 */
#include "engine/loop/Lifecycle.h"
#include "protocol/messages/analytics.h"
#include "sandbox/services/RecordStreamService.h"
#include "script/player/LPlayer.h"
#include "support/play/PlayTest.h"

#include <string>
#include <vector>

namespace test {
namespace {

class AnalyticsPlay : public PlayTest
{
protected:
    /// The values of the stream's application-log records of one kind, in the order they came.
    std::vector<QEL::ClientApplicationLog> ApplicationLogs(const std::string& eventName) const
    {
        std::vector<QEL::ClientApplicationLog> logs;
        for (const auto& record : Servers.Get<sandbox::RecordStreamService>().Records()) {
            // The stream carries other records too; the ending of the partition key picks out
            // those that decode as this message.
            if (!record.PartitionKey.ends_with("-pb_client_application_log")) {
                continue;
            }
            QEL::ClientApplicationLog log;
            log.Decode(record.Data);
            if (log.EventName == eventName) {
                logs.push_back(std::move(log));
            }
        }
        return logs;
    }

    /// The user of the stream's loading-time record of a node of the boot flow, once it has come.
    std::string UserOfLoadingTime(const std::string& node) const
    {
        for (const QEL::ClientApplicationLog& log : ApplicationLogs("client_loading_time")) {
            if (const auto found = log.JsonAttrs.find("flow"); found != log.JsonAttrs.end() && found->second == node) {
                return log.UserId;
            }
        }
        // Stands for a record that has not come yet. A record with an empty user differs from it,
        // so it ends the wait and fails the comparison.
        return "none";
    }
};

TEST_F(AnalyticsPlay, TheRecordsOfTheGameCarryThePlayerOnceTheCityIsEntered)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const int64_t player = Q7::ScriptCore::LPlayer::I().PlayerId;
    ASSERT_NE(player, 0);
    PlayUntil([&] { return UserOfLoadingTime("EnterCityFlowNode") != "none"; }, 10);
    EXPECT_EQ(UserOfLoadingTime("EnterCityFlowNode"), std::to_string(player));
}

TEST_F(AnalyticsPlay, APauseAndTheResumeAfterItReachTheStreamWithTheLengthOfThePause)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);

    engine::Lifecycle::SetPaused(true);
    // The test moves the clock by hand: 90 seconds have to arrive as "90000" milliseconds in the
    // resume's record.
    TheClock.AdvanceSeconds(90);
    engine::Lifecycle::SetPaused(false);

    // Waits for both records, the pause and the resume, since each is indexed below.
    PlayUntil([&] { return ApplicationLogs("client_application_pause").size() == 2; }, 10);
    const std::vector<QEL::ClientApplicationLog> pauses = ApplicationLogs("client_application_pause");
    EXPECT_EQ(pauses[0].JsonAttrs.at("pause"), "1");
    EXPECT_EQ(pauses[1].JsonAttrs.at("pause"), "0");
    EXPECT_EQ(pauses[1].JsonAttrs.at("time_ms"), "90000");
}

} // namespace
} // namespace test
