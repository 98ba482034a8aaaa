/*
 * Checks the two readable forms of messages, the JSON from ToJson and the plain listing from
 * ToString. Messages are filled in by hand and rendered directly, with no encoding in between.
 * Neither form may reveal a secret: the JSON puts stars in its place, and the listing omits it.
 */
#include "protocol/messages/city.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/social.h"
#include "protocol/text/ClientInfoText.h"
#include "protocol/text/MessageDump.h"

#include <gmock/gmock.h>

namespace cspb {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST(MessageDump, ShowsEveryFieldUnderItsSchemaName)
{
    WorkersStateNtf states;
    states.state = 2;
    states.workers[9] = New<WorkerStateInfo>();
    states.workers[4] = nullptr;
    // Map entries keep the order of insertion, 9 before 4, with their numbers as text keys. Unset
    // fields and null messages are shown too.
    EXPECT_EQ(ToJson(states).Dump(), R"({"state":2,"workers":{"9":{"specialState":0,"assignedUnitID":0,"workType":0},)"
                                     R"("4":null},"needShow":false})");
    EXPECT_EQ(ToJson(FriendNewAddNtf()).Dump(), R"({"friend":null})");
}

TEST(MessageDump, NeverShowsACredential)
{
    LoginReq login;
    login.cInfo = New<ClientInfo>();
    PlatformNtf platform;
    ServerPanicNtf panic;
    login.accountToken = login.jwt = login.cInfo->flagSecret = "hidden";
    platform.payToken = platform.chatPassword = panic.ddToken = "hidden";
    login.cInfo->deviceName = platform.chatAccount = panic.errorMsg = "shown";

    // Each message also carries a harmless text, so a dump that simply hid everything would fail.
    for (const IMessage* message : std::initializer_list<const IMessage*>{&login, &platform, &panic}) {
        EXPECT_THAT(ToJson(*message).Dump(), AllOf(HasSubstr("shown"), HasSubstr("***"), Not(HasSubstr("hidden"))));
    }
}

TEST(ClientInfoText, ListsTheDeviceWithoutItsSecret)
{
    ClientInfo info;
    info.payType = "store";
    info.latitude = 1.5;
    info.flagSecret = "hidden";
    const std::string text = ToString(info);
    EXPECT_THAT(text, testing::StartsWith("ClientInfo {\n\tpayType:store\n\topenUDID:\n"));
    EXPECT_THAT(text, AllOf(HasSubstr("\tlatitude:1.5\n\tlongitude:0\n"), Not(HasSubstr("hidden"))));
    EXPECT_THAT(text, testing::EndsWith("\tnewOpenUDID:\n\tdeviceType:\n\tdeviceToken:\n}"));
    // One tab stands before each listed field, so adding or dropping a field changes this count.
    EXPECT_EQ(std::ranges::count(text, '\t'), 28);
}

} // namespace
} // namespace cspb
