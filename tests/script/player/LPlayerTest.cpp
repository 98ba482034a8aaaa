/*
 * Checks what the player object takes from a log-in, from the server's player info and from a
 * power notice. The object is shared by the process, so the fixture resets its fields and counts
 * requests and events through handlers of its own. A log-in sets the id and asks for the rest,
 * which arrives later as an answer through the message manager.
 */
#include "script/player/LPlayer.h"
#include "core/events/EventMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/common.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player_info.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

// A null name leaves out the whole head, which is how a test makes an incomplete answer.
Ptr<cspb::PlayerInfo> Info(std::int64_t id, const char* name)
{
    Ptr<cspb::PlayerInfo> info = New<cspb::PlayerInfo>();
    info->unifyInfo = New<cspb::UnifyPlayerInfo>();
    info->unifyInfo->ID = id;
    if (name) {
        info->unifyInfo->head = New<cspb::UnifyPlayerHead>();
        info->unifyInfo->head->name = name;
    }
    return info;
}

class LPlayerTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        // The player's facts outlast a log-out, and so the test before: each test begins with a new process's.
        Player.PlayerId = 0;
        Player.PlayerName.clear();
        Player.PlayerHeadInfo = nullptr;
        Player.Power = 0;
        Player.Init();
        Player.SetActive(false);
        // Counts the requests for player info by their message type, with no server needed to
        // receive them.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view name) {
            if (message.Type().Name == "PlayerInfoReq") {
                ++Requests;
            }
            static_cast<void>(name);
            return false;
        };
        EventMgr::I().RegisterEvent<TEventPlayerInfoReceived>(kListener, [this] { ++InfoEvents; });
        EventMgr::I().RegisterEvent<TEventPlayerPowerNtf>(kListener, [this] { ++PowerEvents; });
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture and must go before the fixture does.
        MessageMgr::LogMessageHandler = {};
        // LogIn replaces this static function, so the one found at the start is put back.
        LPlayer::LastLoginAck = m_LoginModule;
        EventMgr::I().UnregisterEvent(kListener);
        Player.DeInit();
        CoreTest::TearDown();
    }

    void LogIn(std::int64_t id)
    {
        const Ptr<cspb::LoginAck> ack = New<cspb::LoginAck>();
        ack->playerInfo = Info(id, "ignored");
        // The function keeps the acknowledgement alive for as long as it is installed.
        LPlayer::LastLoginAck = [ack] { return ack; };
        Player.OnLoginSucceed();
    }

    static void Answer(std::int64_t id, const char* name)
    {
        const Ptr<cspb::PlayerInfoAck> ack = New<cspb::PlayerInfoAck>();
        ack->info = Info(id, name);
        MessageMgr::HandleMessage(ack);
    }

    static constexpr const char* kListener = "LPlayerTest";
    // Copied when the fixture is built, before a test can replace it.
    const std::function<Ptr<cspb::LoginAck>()> m_LoginModule = LPlayer::LastLoginAck;
    LPlayer& Player = LPlayer::I();
    int Requests = 0;
    int InfoEvents = 0;
    int PowerEvents = 0;
};

TEST_F(LPlayerTest, ALogInTakesTheIdAndAsksForTheRestWhichLaterAnswersReplace)
{
    // SetUp called SetActive(false), and the player is active all the same.
    EXPECT_TRUE(Player.IsActive());
    EXPECT_TRUE(Player.PlayerName.empty());
    // The fixture opens no connection, so sending the request may fail. It is counted even so.
    test::AllowError("MessageSendFailed");
    LogIn(7);
    EXPECT_EQ(Player.PlayerId, 7);
    EXPECT_EQ(Requests, 1);
    // The acknowledgement held the name "ignored": a log-in takes the id from it and leaves the
    // name.
    EXPECT_TRUE(Player.PlayerName.empty());

    Answer(8, "Mara");
    // The answer's id wins over the one from the log-in, 7.
    EXPECT_EQ(Player.PlayerId, 8);
    EXPECT_EQ(Player.PlayerName, "Mara");
    EXPECT_EQ(InfoEvents, 1);

    // Another character: the id changes at once, the rest when the server says so.
    LogIn(9);
    EXPECT_EQ(Player.PlayerId, 9);
    EXPECT_EQ(Player.PlayerName, "Mara");
}

TEST_F(LPlayerTest, PowerIsStoredAndAnnouncedWhenEverItComes)
{
    const Ptr<cspb::PowerNtf> ntf = New<cspb::PowerNtf>();
    ntf->power = 1200;
    MessageMgr::HandleMessage(ntf);
    EXPECT_EQ(Player.Power, 1200);
    EXPECT_EQ(PowerEvents, 1);
}

TEST_F(LPlayerTest, AnAnswerWithoutAHeadKeepsTheNameAndAnnouncesNothing)
{
    Answer(3, "Ilse");
    test::AllowError("NullReference");
    Answer(4, nullptr);
    // The id is stored before the head is read, so 4 stays although the missing head ends the
    // handling. The name and the event come after that point, hence "Ilse" and the one event from
    // the first answer.
    EXPECT_EQ(Player.PlayerId, 4);
    EXPECT_EQ(Player.PlayerName, "Ilse");
    EXPECT_EQ(InfoEvents, 1);
}

} // namespace
} // namespace Q7::ScriptCore
