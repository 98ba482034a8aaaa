#include "base/bytes/ByteWriter.h"
#include "base/text/Format.h"
#include "net/codec/QELPack.h"
#include "net/socket/NetHelper.h"
#include "net/socket/Socket.h"
#include "net/transport/IConnection.h"
#include "net/transport/IHandlerMessage.h"
#include "net/transport/TCPClient.h"
#include "protocol/messages/player.h"
#include "sandbox/game/GameHost.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"

#include <gmock/gmock.h>
#include <sys/socket.h>

namespace QEL {
namespace {

using sandbox::Session;
using test::BlockUntil;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Texts = std::vector<std::string>;

const IpAddress kLoopback = *IpAddress::TryParse("127.0.0.1");

/// Keeps the calls of the transport as words, and the payloads as they are.
class Recorder final : public IHandlerMessage
{
public:
    void HandleInitialize(std::shared_ptr<IConnection> conn) override
    {
        Connection = std::move(conn);
        Note("init");
    }
    void HandleConnected(bool connected) override { Note(connected ? "connected" : "failed"); }
    void Handle(PooledMemoryStream msg) override { Note(ToText(msg.Data())); }
    void HandleDisconnected() override { Note("disconnected"); }
    void HandleClose() override { Note("closed"); }

    /// Waits for so many calls, and gives all that there are.
    Texts Take(size_t count = 0)
    {
        BlockUntil([&] {
            const std::scoped_lock lock(m_Mutex);
            return m_Calls.size() >= count;
        });
        const std::scoped_lock lock(m_Mutex);
        return std::exchange(m_Calls, {});
    }

    std::shared_ptr<IConnection> Connection;
    std::function<void(const std::string&)> AfterCall;

private:
    void Note(const std::string& call)
    {
        {
            const std::scoped_lock lock(m_Mutex);
            m_Calls.push_back(call);
        }
        if (AfterCall) {
            AfterCall(call);
        }
    }

    std::mutex m_Mutex;
    Texts m_Calls;
};

/// Threads and descriptors.
std::pair<ptrdiff_t, ptrdiff_t> ResourcesInUse()
{
    const auto count = [](const char* folder) {
        return std::distance(std::filesystem::directory_iterator(folder), {});
    };
    return {count("/proc/self/task"), count("/proc/self/fd")};
}

Bytes PayloadOf(Texts args)
{
    cspb::GMReq request;
    request.args = std::move(args);
    ByteWriter payload;
    payload.WriteUInt32(cspb::GMReq::kType.Id);
    payload.WriteBytes(request.ToBytes());
    return payload.Take();
}

class Transport : public testing::Test
{
protected:
    Transport() { Client.SetPack(std::make_shared<QELPack>()); }

    void BeginConnect() { Client.Connect("127.0.0.1", Server.Port(), Server.PublicKey(), 10); }

    void Connect()
    {
        BeginConnect();
        ASSERT_THAT(Heard.Take(2), ElementsAre("init", "connected"));
    }

    void ServerSends(const Texts& payloads, const std::function<void(Session&)>& then = nullptr)
    {
        Server.ForEachSession([&](Session& session) {
            for (const std::string& payload : payloads) {
                session.SendPayload(AsBytes(payload));
            }
            if (then) {
                then(session);
            }
        });
    }

    /// Waits until the attempt is over and has left nothing behind, and gives what the handler has heard.
    Texts Aftermath()
    {
        BlockUntil([&] { return !Client.Running() && ResourcesInUse() == Idle; });
        Client.Close();
        return Heard.Take();
    }

    sandbox::GameHost Server;
    /// Before the count of threads below, which takes the server's.
    const bool IsServing = (Server.Open(), true);
    Recorder Heard;
    TCPClient Client{Heard};
    const std::pair<ptrdiff_t, ptrdiff_t> Idle = ResourcesInUse();
};

TEST_F(Transport, FramesThatAreSplitAtEveryByteArriveWholeAndInOrder)
{
    Server.SetFaults({.WriteSize = 1});
    Connect();
    const Texts payloads{"first", std::string(5000, 'x'), "", "last"};
    ServerSends(payloads);
    EXPECT_EQ(Heard.Take(payloads.size()), payloads);
}

TEST_F(Transport, FramesOfMegabytesTravelBothWaysWithoutBlockingTheSender)
{
    Server.On<cspb::GMReq>(
        [](Session& session, const cspb::GMReq& request) { session.SendPayload(AsBytes(request.args[0])); });
    Connect();

    // This is more than the system's buffers take, so with a stalled server a blocking send would never return.
    const Texts payloads{std::string(9 << 20, 'a'), "small", std::string(5 << 20, 'b')};
    Server.SetFaults({.IsStalled = true});
    for (const std::string& payload : payloads) {
        EXPECT_TRUE(Heard.Connection->Send(PayloadOf({payload})));
    }
    Server.SetFaults({});
    EXPECT_TRUE(Heard.Take(payloads.size()) == payloads);
}

// What the socket had not taken when the connection broke never reached the server: it comes back to the sender, the
// frame cut in the middle whole, in the order of the sends, each with its tag and once.
TEST_F(Transport, WhatTheSocketHadNotTakenComesBackWholeOnceTheConnectionHasEnded)
{
    Server.On<cspb::GMReq>([](Session&, const cspb::GMReq&) {});
    Connect();
    ASSERT_TRUE(Heard.Connection->Send(PayloadOf({"gone"}), 1));
    BlockUntil([&] { return Server.Journal().size() == 1; });

    Server.SetFaults({.IsStalled = true});
    const std::vector<Bytes> payloads{PayloadOf({std::string(24 << 20, 'a')}), PayloadOf({"small"}),
                                      PayloadOf({"last"})};
    for (size_t index = 0; index < payloads.size(); ++index) {
        ASSERT_TRUE(Heard.Connection->Send(payloads[index], index + 2));
    }
    EXPECT_TRUE(Heard.Connection->TakeUnsent().empty()) << "not while it runs";
    Server.ForEachSession(&Session::Reset);
    Server.SetFaults({});
    EXPECT_THAT(Aftermath(), ElementsAre("disconnected", "closed"));

    const std::vector<UnsentFrame> unsent = Heard.Connection->TakeUnsent();
    ASSERT_EQ(unsent.size(), payloads.size());
    for (size_t index = 0; index < payloads.size(); ++index) {
        EXPECT_TRUE(unsent[index].Payload == payloads[index]) << index;
        EXPECT_EQ(unsent[index].Tag, index + 2);
    }
    EXPECT_TRUE(Heard.Connection->TakeUnsent().empty());
}

TEST_F(Transport, SendsFromSeveralThreadsDoNotMix)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    Connect();
    {
        std::vector<std::jthread> senders;
        for (int sender = 0; sender < kThreads; ++sender) {
            senders.emplace_back([&, sender] {
                for (int index = 0; index < kEach; ++index) {
                    Heard.Connection->Send(
                        PayloadOf({ToString(sender), ToString(index), std::string(index * 97, '.')}));
                }
            });
        }
    }
    BlockUntil([&] { return Server.Journal().size() == kThreads * kEach; });

    std::map<std::string, int> next;
    for (const Ptr<cspb::GMReq>& request : Server.Received<cspb::GMReq>()) {
        const int index = next[request->args.at(0)]++;
        ASSERT_EQ(request->args.at(1), ToString(index));
        ASSERT_EQ(request->args.at(2), std::string(index * 97, '.'));
    }
}

TEST_F(Transport, AnOrderlyCloseDeliversTheWholeFramesFirst)
{
    Connect();
    ServerSends({"one", "two"}, [](Session& session) {
        session.SendRaw(Bytes{9, 0, 0, 0, 1, 2});
        session.Close();
    });
    EXPECT_THAT(Aftermath(), ElementsAre("one", "two", "disconnected", "closed"));
    EXPECT_FALSE(Heard.Connection->Send(PayloadOf({})));
}

TEST_F(Transport, AResetClosesTheConnection)
{
    Connect();
    Server.ForEachSession(&Session::Reset);
    EXPECT_THAT(Aftermath(), ElementsAre("disconnected", "closed"));
}

TEST_F(Transport, AnImpossibleLengthClosesTheConnection)
{
    test::ExpectError("frame length");
    for (const uint32_t length : {0x8000'0000u, (64u << 20) + 5}) {
        Connect();
        ServerSends({"sound"}, [&](Session& session) { session.SendRaw(NetHelper::ToBytes(length)); });
        EXPECT_THAT(Aftermath(), ElementsAre("sound", "disconnected", "closed"));
    }
}

TEST_F(Transport, ASendThatMeetsAResetClosesTheConnectionAsAReadWould)
{
    // Sending from inside the handler keeps the receiving side from noticing the reset first. A server that resets
    // the connection is the network's doing, which the reconnect mends: the client logs no error for it.
    Heard.AfterCall = [&](const std::string& call) {
        if (call == "hold") {
            Server.ForEachSession(&Session::Reset);
            BlockUntil([&] { return !Heard.Connection->Send(PayloadOf({})); });
        }
    };
    Connect();
    ServerSends({"hold", "dropped"});
    EXPECT_THAT(Aftermath(), ElementsAre("hold", "disconnected", "closed"));
    EXPECT_EQ(test::CountErrors(), 0);
}

TEST_F(Transport, AResetThatTheBacklogsWriteMeetsFirstClosesTheConnectionAsAReadWould)
{
    // A frame too large for the socket to take at once stays behind, and the reset comes before the next read: the
    // connection's own thread meets it when it writes the rest.
    Heard.AfterCall = [&](const std::string& call) {
        if (call == "hold") {
            ASSERT_TRUE(Heard.Connection->Send(PayloadOf({std::string(24 << 20, 'a')})));
            Server.ForEachSession(&Session::Reset);
            // The server resets the connection once it has let its session go.
            BlockUntil([&] {
                int sessions = 0;
                Server.ForEachSession([&](Session&) { ++sessions; });
                return sessions == 0;
            });
        }
    };
    Connect();
    ServerSends({"hold"});
    EXPECT_THAT(Aftermath(), ElementsAre("hold", "disconnected", "closed"));
    EXPECT_EQ(test::CountErrors(), 0);
}

TEST_F(Transport, ACloseThatRacesWithAResetIsReportedOnce)
{
    for (int round = 0; round < 30; ++round) {
        Connect();
        const std::jthread other([&] { Heard.Connection->Close(); });
        Server.ForEachSession(&Session::Reset);
        Client.Close();
        ASSERT_THAT(Heard.Take(), ElementsAre("disconnected", "closed"));
    }
    EXPECT_THAT(Aftermath(), ElementsAre());
}

TEST_F(Transport, TheHandlerMayCloseAndConnectAnew)
{
    Heard.AfterCall = [&](const std::string& call) {
        if (call == "close") {
            Client.Close();
        } else if (call == "again") {
            BeginConnect();
        }
    };
    Connect();
    ServerSends({"again", "dropped"});
    ASSERT_THAT(Heard.Take(5), ElementsAre("again", "disconnected", "closed", "init", "connected"));
    ServerSends({"close", "dropped"});
    EXPECT_THAT(Aftermath(), ElementsAre("close", "disconnected", "closed"));
}

TEST_F(Transport, ARefusedConnectIsReported)
{
    // Told twice that it is down, the server is up again as soon as it is told so once.
    Server.SetFaults({.IsDown = true});
    Server.SetFaults({.IsDown = true});
    EXPECT_THROW(Client.Connect("127.0.0.1", Server.Port(), Server.PublicKey(), 10, false), std::system_error);

    test::ExpectError("refused");
    BeginConnect();
    EXPECT_THAT(Aftermath(), ElementsAre("failed", "closed"));
    EXPECT_EQ(test::CountErrors("ConnectCallback exception2??:  "), 1);

    Server.SetFaults({});
    Connect();
}

TEST_F(Transport, AConnectThatIsNeverAnsweredTimesOutOrCanBeAbandoned)
{
    {
        // A port whose queue of waiting connections is full answers no more.
        const sandbox::Listener deaf;
        listen(deaf.Get(), 0);
        Socket filler({kLoopback, deaf.Port()});
        filler.Connect(std::nullopt);

        Client.Connect("127.0.0.1", deaf.Port(), Server.PublicKey(), 0);
        Client.Close();
        EXPECT_THAT(Heard.Take(), ElementsAre());

        test::ExpectError("timed out");
        Client.Connect("127.0.0.1", deaf.Port(), Server.PublicKey(), 1);
        EXPECT_THAT(Heard.Take(2), ElementsAre("failed", "closed"));
    }
    EXPECT_THAT(Aftermath(), ElementsAre());
}

// A server that answers the key with no key, hangs up or resets has failed the connect, and says so at once.
TEST_F(Transport, AFailedKeyExchangeIsAFailedConnect)
{
    test::ExpectError("the server broke off the key exchange");
    for (const uint32_t length : {0u, 4096u, 0xFFFF'FFF0u}) {
        test::ExpectError(Format("Aes Key IV len error {0}", length));
        Server.SetFaults({.StatedKeyLength = length});
        BeginConnect();
        EXPECT_THAT(Aftermath(), ElementsAre("failed", "closed")) << length;
    }

    // The server cannot read a key that was meant for another, and hangs up.
    const std::string otherKey = sandbox::GameHost().PublicKey();
    Client.Connect("127.0.0.1", Server.Port(), otherKey, 10);
    EXPECT_THAT(Aftermath(), ElementsAre("failed", "closed"));

    // The reset may meet the client's key on its way out, or its wait for the answer.
    test::AllowError("Connection reset by peer");
    for (const bool resets : {false, true}) {
        {
            sandbox::Listener peer;
            Client.Connect("127.0.0.1", peer.Port(), Server.PublicKey(), 10);
            std::optional<sandbox::Listener::Client> accepted;
            BlockUntil([&] { return (accepted = peer.Accept()).has_value(); });
            if (resets) {
                const linger atOnce{.l_onoff = 1, .l_linger = 0};
                setsockopt(accepted->Socket.Get(), SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
            }
            accepted.reset();
            EXPECT_THAT(Heard.Take(2), ElementsAre("failed", "closed")) << (resets ? "reset" : "closed");
        }
        EXPECT_THAT(Aftermath(), ElementsAre());
    }
}

TEST_F(Transport, BadAddressesAndKeysAreRefused)
{
    const auto connect = [&](std::string address, std::string key) {
        return [=, this] { Client.Connect(address, Server.Port(), key, 10); };
    };
    const auto keyOf = [](const char* parts) { return Concat("<RSAKeyValue>", parts, "</RSAKeyValue>"); };
    EXPECT_THAT(connect("", Server.PublicKey()), ThrowsMessage<std::exception>(HasSubstr("Unknown addr = ")));
    EXPECT_THAT(connect("127.0.0.1", "<Key/>"), ThrowsMessage<std::exception>(HasSubstr("RsaPub error <Key/>")));
    EXPECT_THAT(connect("127.0.0.1", keyOf("<Modulus/><Exponent/><D>c2VjcmV0</D>")),
                ThrowsMessage<std::exception>(testing::StrEq("RsaPub error (a private key)")));

    test::AllowError("");
    test::ExpectError("Rsa Encrypt error");
    connect("127.0.0.1", keyOf("<Modulus>AQ==</Modulus><Exponent>AQAB</Exponent>"))();
    EXPECT_THAT(Aftermath(), ElementsAre("failed", "closed"));
}

TEST_F(Transport, AnAddressThatRefusesIsPassedOver)
{
    test::ExpectError("refused");
    EXPECT_EQ(NetHelper::FirstReachable({*IpAddress::TryParse("127.0.0.2"), kLoopback}, Server.Port()), kLoopback);
}

} // namespace
} // namespace QEL
