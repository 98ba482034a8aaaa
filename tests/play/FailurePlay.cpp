#include "base/bytes/ByteWriter.h"
#include "base/files/Path.h"
#include "boot/app/Boot.h"
#include "boot/flow/FlowMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "engine/http/HttpRequest.h"
#include "engine/reflect/Data.h"
#include "sandbox/game/GameFaults.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/EntranceService.h"
#include "sdk/request/Http2.h"
#include "support/assets/OneFilePatch.h"
#include "support/base/ExpectedErrors.h"
#include "support/play/PlayTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace test {
namespace {

using Q7::ScriptCore::BootFlow::FlowCode;
using Q7::ScriptCore::BootFlow::FlowMgr;
using sandbox::GameFaults;
using sandbox::HttpFault;

/// A back end that fails at one step of the boot, in one way: a route of the services, or the game server.
struct Failure
{
    const char* Name;
    const char* Route = nullptr;
    HttpFault Fault = HttpFault::None;
    std::optional<GameFaults> Game;
    /// The entrance offers a patch of one file.
    bool Patched = false;
    /// How the boot ends, where that is sure.
    std::optional<FlowCode> Ends;
    /// The entrance answers this member without a value.
    const char* Lacks = nullptr;
    /// The entrance names this address of the game server.
    const char* Gateway = nullptr;
    /// The key of the words that the box says, where they are others than those of how the boot ends.
    const char* Says = nullptr;
};

/// The key of the words that the box says of a failure: its own where it has them, else those of how the boot ends.
const char* SaysOf(const Failure& failure)
{
    if (failure.Says || !failure.Ends) {
        return failure.Says;
    }
    switch (*failure.Ends) {
    case FlowCode::EntranceError:
        return "LC_BOOT_failed_entrance";
    case FlowCode::GatewayError:
        return "LC_BOOT_failed_gateway";
    case FlowCode::GatewayTimeout:
        return "LC_BOOT_failed_gateway_timeout";
    default:
        return nullptr;
    }
}

const Failure kFailures[] = {
    {"NameServiceRefuses", "/batchlocate", HttpFault::Refuse},
    {"NameServiceGarbles", "/batchlocate", HttpFault::Garbage},
    {"EntranceRefuses", "/entrance", HttpFault::Refuse, std::nullopt, false, FlowCode::EntranceError},
    {"EntranceGarbles", "/entrance", HttpFault::Garbage, std::nullopt, false, FlowCode::EntranceError},
    {"EntranceCutsOff", "/entrance", HttpFault::Cut, std::nullopt, false, FlowCode::EntranceError},
    {"NameServiceStalls", "/batchlocate", HttpFault::Stall},
    {"EntranceStalls", "/entrance", HttpFault::Stall},
    {"PatchServerStalls", "/cdn/patch/*", HttpFault::Stall, std::nullopt, true},
    {"AccountServiceStalls", "/authorize*", HttpFault::Stall},
    {"CharacterServiceStalls", "/characters*", HttpFault::Stall},
    {"AccountServiceRefuses", "/authorize*", HttpFault::Refuse},
    {"AccountServiceGarbles", "/authorize*", HttpFault::Garbage},
    {"CharacterServiceRefuses", "/characters*", HttpFault::Refuse},
    {"CharacterServiceGarbles", "/characters*", HttpFault::Garbage},
    {"NameServiceTruncates", "/batchlocate", HttpFault::Truncated},
    {"EntranceTruncates", "/entrance", HttpFault::Truncated, std::nullopt, false, FlowCode::EntranceError},
    {"EntranceStatesAHugeLength", "/entrance", HttpFault::HugeLength, std::nullopt, false, FlowCode::EntranceError},
    {"PatchServerCutsOff", "/cdn/patch/*", HttpFault::Cut, std::nullopt, true},
    {"PatchServerStatesAHugeLength", "/cdn/patch/*", HttpFault::HugeLength, std::nullopt, true},
    {"AccountServiceTruncates", "/authorize*", HttpFault::Truncated},
    {"AccountServiceStatesAHugeLength", "/authorize*", HttpFault::HugeLength},
    {"CharacterServiceTruncates", "/characters*", HttpFault::Truncated},
    {"CharacterServiceCutsOff", "/characters*", HttpFault::Cut},
    {"GameServerIsDown", nullptr, HttpFault::None, GameFaults{.IsDown = true}, false, FlowCode::GatewayError},
    {"GameServerIsSilent", nullptr, HttpFault::None, GameFaults{.IsStalled = true}, false, FlowCode::GatewayTimeout},
    {"GameServerGarblesTheKeys", nullptr, HttpFault::None, GameFaults{.StatedKeyLength = 3}, false,
     FlowCode::GatewayError},
    {"NameServiceDrips", "/batchlocate", HttpFault::Drip},
    {"EntranceDrips", "/entrance", HttpFault::Drip, std::nullopt, false, FlowCode::EntranceError},
    {"EntranceNamesNoGateway", nullptr, HttpFault::None, std::nullopt, false, FlowCode::EntranceError, "gate_addr"},
    {"EntranceNamesNoContentServerForItsPatch", nullptr, HttpFault::None, std::nullopt, true, FlowCode::EntranceError,
     "cdn_url"},
    // The internal error's box says what failed; the prompt of the step that then fails, which takes the same box,
    // said that the server could not be reached and told the player to check a connection that was fine.
    {.Name = "EntranceNamesAGatewayWithoutAPort",
     .Ends = FlowCode::GatewayError,
     .Gateway = "127.0.0.1",
     .Says = "LE_Wrong_Gate_Addr"},
};

/// A play test that puts back, as it ends, the default time-out of the HTTP requests and the limit of one answer, which
/// its tests shorten so that a stalled or dripping service is left soon.
class KeptTimeoutsPlay : public PlayTest
{
protected:
    void TearDown() override
    {
        PutBackTimeouts();
        PlayTest::TearDown();
    }

    void PutBackTimeouts()
    {
        engine::HttpRequest::SetDefaultTimeout(m_UsualTimeout);
        ZUB::Http2::AnswerLimit = m_UsualAnswerLimit;
    }

private:
    const engine::TimeSpan m_UsualTimeout = engine::HttpRequest::DefaultTimeout();
    const engine::TimeSpan m_UsualAnswerLimit = ZUB::Http2::AnswerLimit;
};

class FailurePlay : public KeptTimeoutsPlay, public testing::WithParamInterface<Failure>
{
protected:
    void Break(const Failure& failure)
    {
        if (failure.Patched) {
            const std::string version = "3";
            MakeOneFilePatch(base::Path::Combine(Servers.DataFolder(), "patch", version),
                             "Assets/Q7/Res/Config/QualityConfig.asset",
                             [](engine::Data& fields) { fields.Set("defaultVariant", engine::Data("Low")); });
            Servers.Get<sandbox::EntranceService>().SetPatchVersion(version);
        }
        if (failure.Route) {
            Servers.Http().SetFault(failure.Route, failure.Fault);
        }
        if (failure.Fault == HttpFault::Stall) {
            // A service that takes a request and never answers is left by the client's own time-out, which runs on
            // the machine's clock: a short one keeps the test short.
            engine::HttpRequest::SetDefaultTimeout(engine::TimeSpan::FromSeconds(2));
        }
        if (failure.Fault == HttpFault::Drip) {
            // The limit of an answer, short for the same reason; that of a whole exchange far out, so that only the
            // former can end a drip of a byte a second.
            engine::HttpRequest::SetDefaultTimeout(engine::TimeSpan::FromMinutes(30));
            ZUB::Http2::AnswerLimit = engine::TimeSpan::FromSeconds(2.5);
        }
        if (failure.Game) {
            Server.SetFaults(*failure.Game);
        }
        if (failure.Lacks) {
            Servers.Get<sandbox::EntranceService>().Override(failure.Lacks, base::Json());
        }
        if (failure.Gateway) {
            Servers.Get<sandbox::EntranceService>().Override("gate_addr", base::Json(failure.Gateway));
        }
    }

    void Mend(const Failure& failure)
    {
        if (failure.Route) {
            Servers.Http().SetFault(failure.Route, HttpFault::None);
        }
        Server.SetFaults({});
        PutBackTimeouts();
        if (failure.Lacks) {
            Servers.Get<sandbox::EntranceService>().ClearOverride(failure.Lacks);
        }
        if (failure.Gateway) {
            Servers.Get<sandbox::EntranceService>().ClearOverride("gate_addr");
        }
    }
};

TEST_P(FailurePlay, EndsInTheRestartPromptAndTheRestartReachesTheCity)
{
    // The failure is the point; what the client logs of it is no fault of this test.
    AllowError("");
    Break(GetParam());
    Boot();
    PlayUntil([] { return !BootMessageText().empty(); }, 120);
    const FlowCode code = FlowMgr::FlowContextOb()->Code;
    EXPECT_NE(code, FlowCode::Success);
    EXPECT_EQ(code, GetParam().Ends.value_or(code));
    // A sentence in the player's words, and no code's name or text's key.
    EXPECT_NE(BootMessageText(), base::EnumName(code));
    EXPECT_FALSE(BootMessageText().starts_with("LC_")) << BootMessageText();
    EXPECT_THAT(BootMessageText(), testing::HasSubstr(" "));
    // The words of what failed, and not those of a later step that failed of it.
    if (const char* says = SaysOf(GetParam())) {
        EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get(says));
    }

    Mend(GetParam());
    const int errors = CountErrors();
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 120);
    // The restart itself runs clean.
    EXPECT_EQ(CountErrors(), errors);
}

// Restarts that fail again, each in another way: each prompt says the words of its own run's failure, whether the run
// before had a box of its own or not, and the last restart, with nothing broken, reaches the city.
TEST_F(FailurePlay, EachRestartThatFailsOtherwiseSaysItsOwnWords)
{
    AllowError("");
    const auto named = [](std::string_view name) -> const Failure& {
        return *std::ranges::find_if(kFailures, [&](const Failure& failure) { return failure.Name == name; });
    };
    const Failure* const runs[] = {&named("GameServerIsDown"), &named("EntranceNamesAGatewayWithoutAPort"),
                                   &named("GameServerIsSilent"), &named("EntranceNamesAGatewayWithoutAPort"),
                                   &named("GameServerIsDown")};
    base::Ptr<Q7::ScriptCore::BootFlow::FlowContext> last;
    for (const Failure* failure : runs) {
        SCOPED_TRACE(failure->Name);
        Break(*failure);
        if (last) {
            PressBootMessageButton();
        } else {
            Boot();
        }
        // The prompt of this run, not the box of the run before.
        PlayUntil(
            [&] {
                const base::Ptr<Q7::ScriptCore::BootFlow::FlowContext>& current = FlowMgr::FlowContextOb();
                return current && current != last && current->Code != FlowCode::None && !BootMessageText().empty();
            },
            120);
        last = FlowMgr::FlowContextOb();
        EXPECT_EQ(last->Code, failure->Ends);
        EXPECT_EQ(BootMessageText(), QEL::LocalizationMgr::Get(SaysOf(*failure)));
        Mend(*failure);
    }
    PressBootMessageButton();
    PlayUntil([] { return IsInCity(); }, 120);
}

// A restart in the process may go on with the entrance of its start when the entrance fails it three times; a garbled
// answer is such a failure, and takes nothing of the last good answer away.
class RestartPlay : public PlayTest
{};

TEST_F(RestartPlay, AnEntranceThatGarblesGoesOnWithTheLastGoodOne)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    test::ExpectError("[Entrance] OnEntranceAck json format error!");
    Servers.Http().SetFault("/entrance", HttpFault::Garbage);
    Q7::ScriptCore::Boot::I()->Restart();
    PlayUntil([&] { return Log.Count("FlowController: RestartFlow, code: ") > 0; }, 120);
    EXPECT_EQ(Log.Count("FlowController: RestartFlow, code: Success"), 1);
    EXPECT_EQ(test::CountErrors("[Entrance] OnEntranceAck json format error!"), 3);
    EXPECT_TRUE(IsInCity());
}

// The entrance's attempts share the limit of one answer: one that drips its answer is tried once, as the name service
// is, and the boot offers the restart once that limit has passed, not after three of them.
class EntranceStepPlay : public KeptTimeoutsPlay
{};

TEST_F(EntranceStepPlay, AnEntranceThatDripsItsAnswerIsTriedOnceWithinTheLimitOfOneAnswer)
{
    AllowError("");
    engine::HttpRequest::SetDefaultTimeout(engine::TimeSpan::FromMinutes(30));
    ZUB::Http2::AnswerLimit = engine::TimeSpan::FromSeconds(2.5);
    Servers.Http().SetFault("/entrance", HttpFault::Drip);
    Boot();
    PlayUntil([] { return !BootMessageText().empty(); }, 120);
    EXPECT_EQ(FlowMgr::FlowContextOb()->Code, FlowCode::EntranceError);
    EXPECT_EQ(Servers.Http().Journal("/entrance").size(), 1U);
}

TEST_F(EntranceStepPlay, AnEntranceThatRefusesQuicklyIsStillTriedThreeTimes)
{
    AllowError("");
    Servers.Http().SetFault("/entrance", HttpFault::Refuse);
    Boot();
    PlayUntil([] { return !BootMessageText().empty(); }, 120);
    EXPECT_EQ(FlowMgr::FlowContextOb()->Code, FlowCode::EntranceError);
    EXPECT_EQ(Servers.Http().Journal("/entrance").size(), 3U);
}

/// What the game server does to the connection of a player in the city.
struct Break
{
    const char* Name;
    std::function<void(sandbox::Session&)> Do;
    /// Otherwise the client reports the frame and goes on with the connection.
    bool Reconnects = true;
};

base::Bytes StatedLength(uint32_t length, size_t sent)
{
    base::ByteWriter frame;
    frame.WriteUInt32(length);
    frame.WriteBytes(base::Bytes(sent, 0x5a));
    return frame.Data();
}

const Break kBreaks[] = {
    {"Garbage", [](sandbox::Session& session) { session.SendRaw(base::Bytes(4096, 0x9c)); }},
    {"AHugeLength", [](sandbox::Session& session) { session.SendRaw(StatedLength(0xfffffff0U, 16)); }},
    {"ACutFrame",
     [](sandbox::Session& session) {
         session.SendRaw(StatedLength(1000, 10));
         session.Close();
     }},
    {"AReset", [](sandbox::Session& session) { session.Reset(); }},
    {"AFrameThatIsNoMessage", [](sandbox::Session& session) { session.SendPayload(base::Bytes(64, 0x9c)); }, false},
};

// A connection that goes bad under a player in the city is left, and the reconnect brings the player back; a frame
// that holds no message is reported and dropped.
class InTheCityPlay : public PlayTest, public testing::WithParamInterface<Break>
{};

TEST_P(InTheCityPlay, EndsInAReconnectOrAReportedFrameAndThePlayerIsInTheCity)
{
    AllowError("");
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    Server.ForEachSession(GetParam().Do);
    if (GetParam().Reconnects) {
        PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: ") > 0; }, 60);
        EXPECT_EQ(Log.Count("FlowController: ReConnectFlow, code: Success"), 1);
    } else {
        PlayUntil([&] { return CountErrors("no message is registered under the id") > 0; }, 60);
        PlayFor(10);
        EXPECT_EQ(Log.Count("FlowController: ReConnectFlow, code: "), 0);
    }
    PlayFor(2);
    EXPECT_TRUE(IsInCity());
}

INSTANTIATE_TEST_SUITE_P(EachBreak, InTheCityPlay, testing::ValuesIn(kBreaks),
                         [](const testing::TestParamInfo<Break>& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(EachStep, FailurePlay, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace test
