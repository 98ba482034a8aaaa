/*
 * Checks the registry that finds message types by name or id and creates messages from ids. Its
 * state belongs to the whole process, so the tests that look something up register types first and
 * do not depend on each other's order.
 */
#include "base/text/EnumNames.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/login.h"
#include "protocol/messages/wmap_march.h"
#include "protocol/registry/PType.h"

#include <gtest/gtest.h>

namespace cspb {
namespace {

TEST(Registry, AnIdIsTheHashOfTheNameWithoutNamespace)
{
    RegisterTypes();
    EXPECT_EQ(PType::MsgName2ID("Coord"), 2803083529u);
    EXPECT_EQ(PType::MsgName2ID("LoginReq"), 1070841461u);
    EXPECT_EQ(LoginReq::kType.FullName, "cspb.LoginReq");
    EXPECT_EQ(importerdef::Server::kType.FullName, "importerdef.Server");
}

TEST(Registry, UnknownNamesAndIdsAreErrors)
{
    RegisterTypes();
    // Lookup takes the bare name only, and an enumeration is not a message, so both names are
    // unknown.
    EXPECT_THROW(PType::MsgName2ID("cspb.Coord"), std::out_of_range);
    EXPECT_THROW(PType::MsgName2ID("KickoutReason"), std::out_of_range);
    EXPECT_THROW(PType::InstantiateMsg(0), std::out_of_range);
}

TEST(Registry, AModuleBringsTheRecordsThatItsMessagesContain)
{
    Msg_wmap_march::Initlize();
    const Ptr<IMessage> first = PType::InstantiateMsg(Coord::kType.Id);
    EXPECT_TRUE(first.As<Coord>());
    // Each call creates a new message, so two with the same id are different objects.
    EXPECT_NE(first, PType::InstantiateMsg(Coord::kType.Id));
}

TEST(Registry, AClassMayBeRegisteredAgainButMayNotTakeAnothersId)
{
    RegisterTypes();
    const std::vector<const MessageType*> before = PType::RegisteredTypes();
    RegisterTypes();
    // The id comes from the short name alone, so this type collides with the real Coord although
    // its full name differs. The refused registration must leave the list unchanged.
    static const MessageType impostor = MessageType::Of<LoginReq>("Coord", "other.Coord");
    EXPECT_THROW(PType::RegisterType(impostor), std::logic_error);
    EXPECT_EQ(PType::RegisteredTypes(), before);
}

TEST(Registry, EnumerationsKnowTheirNames)
{
    EXPECT_EQ(EnumName(KickoutReason{5}), "KickoutReasonHeartbeatTimeout");
    EXPECT_EQ(EnumName(KickoutReason{4}), "4");
}

} // namespace
} // namespace cspb
