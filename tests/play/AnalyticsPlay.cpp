#include "protocol/messages/analytics.h"
#include "sandbox/services/RecordStreamService.h"
#include "script/player/LPlayer.h"
#include "support/play/PlayTest.h"

#include <string>

namespace test {
namespace {

class AnalyticsPlay : public PlayTest
{
protected:
    /// The user of the stream's loading-time record of a node of the boot flow, once it has come.
    std::string UserOfLoadingTime(const std::string& node) const
    {
        for (const auto& record : Servers.Get<sandbox::RecordStreamService>().Records()) {
            if (!record.PartitionKey.ends_with("-pb_client_application_log")) {
                continue;
            }
            QEL::ClientApplicationLog log;
            log.Decode(record.Data);
            const auto found = log.JsonAttrs.find("flow");
            if (log.EventName == "client_loading_time" && found != log.JsonAttrs.end() && found->second == node) {
                return log.UserId;
            }
        }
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

} // namespace
} // namespace test
