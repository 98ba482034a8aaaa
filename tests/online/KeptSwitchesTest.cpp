/*
 * Checks that process-wide values which one test changes do not reach the next. A table gives for
 * each value a function that turns it and a check that it stands as in a new process, and both
 * tests walk that table. The first test turns the values and leaves them so, which means that the
 * putting back has to happen outside the test bodies, between one test and the next.
 */
#include "core/audio/GameAudio.h"
#include "core/frame/CoroutineMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/settings/ClientSettings.h"
#include "core/time/GameServerTimeMgr.h"
#include "engine/assets/LoadHold.h"
#include "net/socket/NetHelper.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/platform/AppInfos.h"
#include "sdk/chat/xmpp/XmppClient.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "sdk/util/GlobalUtil.h"
#include "support/core/CoreTest.h"
#include "support/engine/LateLoads.h"

#include <functional>

namespace QEL {
namespace {

/// A process-wide value that tests set: how a test turns it, and whether it stands as a new process has it.
struct Switch
{
    // Printed with a failed check, since the functions themselves say nothing about which value
    // was wrong.
    const char* Name;
    // Has to move the value to a state that AsInANewProcess rejects; the first test checks this
    // for each entry.
    std::function<void()> Turn;
    std::function<bool()> AsInANewProcess;
};

// A value is covered once it has an entry here; the tests need no change. Flags are compared with
// false, times with zero, and hooks count as new while they hold no function.
const Switch kSwitches[] = {
    {"the client's settings",
     [] {
         // Starts from default settings, not from the current ones, so applying them replaces the
         // whole set. The gateway host is the field that the check reads.
         ClientSettings settings;
         settings.DebugGatewayHost = "127.0.0.1";
         ClientSettings::Apply(settings);
     },
     [] { return ClientSettings::Current().DebugGatewayHost.empty(); }},
    {"the server clock's offset", [] { GameServerTimeMgr::m_TimeDiff = 1500; },
     [] { return GameServerTimeMgr::m_TimeDiff == 0; }},
    {"the server clock's delay", [] { GameServerTimeMgr::m_Delay = 20; },
     [] { return GameServerTimeMgr::m_Delay == 0; }},
    {"the loads held back", [] { engine::LoadHold::Hook = [](std::string_view) { return true; }; },
     test::LoadsStandAsInANewTest},
    {"the routines' traces", [] { CoroutineMgr::NeedRecordStackTrace = [] { return true; }; },
     [] { return !CoroutineMgr::NeedRecordStackTrace; }},
    {"the console's log", [] { D::ConsoleEnable = true; }, [] { return !D::ConsoleEnable; }},
    {"the blocked sounds", [] { GameAudio::blockPlayAudioEvent = true; },
     [] { return !GameAudio::blockPlayAudioEvent; }},
    {"the texts' keys", [] { LocalizationMgr::KeyDisplay = true; }, [] { return !LocalizationMgr::KeyDisplay; }},
    {"the wire's byte order", [] { NetHelper::NetBigEndian = true; }, [] { return !NetHelper::NetBigEndian; }},
    {"the character's token", [] { ZUB::GlobalUtil::sCharacterJwtToken = "token"; },
     [] { return ZUB::GlobalUtil::sCharacterJwtToken.empty(); }},
    {"the services' check", [] { ZUB::GlobalUtil::sGooglePlayServiceCheck = true; },
     [] { return !ZUB::GlobalUtil::sGooglePlayServiceCheck; }},
    {"the chat's name lookup", [] { ZUB::Xmpp::XmppClient::LookupHook = [](auto...) { return -1; }; },
     [] { return !ZUB::Xmpp::XmppClient::LookupHook; }},
    {"the storage's permission", [] { ZUB::GameFileUtilAndroid::mCanWriteStorage = true; },
     [] { return !ZUB::GameFileUtilAndroid::mCanWriteStorage; }},
    {"the analytics' debugging", [] { AppInfos::DebugAnalytics = true; }, [] { return !AppInfos::DebugAnalytics; }},
    {"the analytics' console", [] { KinesisAnalyticsLogger::HasDebugConsole = [] { return true; }; },
     [] { return !KinesisAnalyticsLogger::HasDebugConsole; }},
};

// The pair tells in a run of the whole suite in one process, in any order and repeated: whichever of them comes later
// finds every value as a new process has it.
class KeptSwitches : public test::CoreTest
{
protected:
    static void ExpectEachAsInANewProcess()
    {
        for (const Switch& value : kSwitches) {
            // EXPECT lets the loop go on after a failure, so one run names every value that was
            // left changed.
            EXPECT_TRUE(value.AsInANewProcess()) << value.Name;
        }
    }
};

TEST_F(KeptSwitches, ATestThatTurnsEveryValueAndEndsWithoutPuttingThemBackLeavesThemToNoOther)
{
    // Checked before anything is turned, because in a repeated or shuffled run another test, or
    // this one, may have come earlier in the process.
    ExpectEachAsInANewProcess();
    for (const Switch& value : kSwitches) {
        value.Turn();
        // Guards the pair itself: a Turn without effect would let the other test pass without
        // proving anything.
        EXPECT_FALSE(value.AsInANewProcess()) << value.Name;
    }
}

TEST_F(KeptSwitches, ATestFindsEveryValueAsANewProcessHasIt)
{
    // Alone in a fresh process this passes trivially; it tells something once the test above has
    // run before it.
    ExpectEachAsInANewProcess();
}

} // namespace
} // namespace QEL
