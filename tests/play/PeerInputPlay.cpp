#include "base/bytes/Bytes.h"
#include "base/text/Strings.h"
#include "boot/flow/FlowMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "protocol/messages/login.h"
#include "protocol/messages/server.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/services/EntranceService.h"
#include "support/play/PlayTest.h"

#include <string>

namespace test {
namespace {

using Q7::ScriptCore::BootFlow::FlowCode;
using Q7::ScriptCore::BootFlow::FlowMgr;

class PeerInputPlay : public PlayTest
{};

/// What the game server does when the client asks for the list of servers, the first request of the log-in.
struct Garble
{
    const char* Name;
    /// The list goes out before the garbage.
    bool Answers;
};

const Garble kGarbles[] = {{"InPlaceOfTheServerList", false}, {"AfterTheServerList", true}};

class BootGarblePlay : public PlayTest, public testing::WithParamInterface<Garble>
{};

// Bytes of no frame break the connection at once. A log-in that would wait on it for the list of servers or for its
// answer, while the account logs in over the services meanwhile, ends then, and the boot offers the restart at once,
// not after the log-in's time-out.
TEST_P(BootGarblePlay, GarbageFromTheGameServerEndsTheLogInAtOnce)
{
    AllowError("");
    Server.On<cspb::ServersReq>([](sandbox::Session& session, const cspb::ServersReq&) {
        if (GetParam().Answers) {
            const auto server = base::New<importerdef::Server>();
            server->serverID = sandbox::LoginService::kServerId;
            server->isRecommend = true;
            cspb::ServersAck answer;
            answer.servers = {server};
            session.Send(answer);
        }
        session.SendRaw(base::Bytes(4096, 0x9c));
    });
    Boot();
    PlayUntil([] { return !BootMessageText().empty(); }, 60);
    EXPECT_EQ(FlowMgr::FlowContextOb()->Code, FlowCode::LoginFailed);
    EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get("LC_BOOT_failed_login"));
    EXPECT_EQ(Log.Count("Recv error: frame length"), 1);
}

INSTANTIATE_TEST_SUITE_P(EachMoment, BootGarblePlay, testing::ValuesIn(kGarbles),
                         [](const testing::TestParamInfo<Garble>& info) { return std::string(info.param.Name); });

// A text that a peer sends shows in the log as the one line that it seems: a forged line end, a control of the C1
// range or a mark that turns the direction of the text is escaped like a control character.
TEST_F(PeerInputPlay, TheLogShowsTheEntrancesSeparatorsAndDirectionMarksEscaped)
{
    Servers.Get<sandbox::EntranceService>().Override("battle_report_cdn_url",
                                                     "https://cdn/\u202egpj.exe\u2028[error] forged\u0085line");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    const std::vector<std::string> lines = Log.Lines("[Entrance] RequestWeb: {");
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(R"(https://cdn/\u202egpj.exe\u2028[error] forged\u0085line)"), std::string::npos) << line;
        for (const char* hidden : {"\u202e", "\u2028", "\u0085"}) {
            EXPECT_EQ(line.find(hidden), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace test
