/*
 * Exercises the path of a message through the client: bytes from the sandbox server are decoded,
 * shown to the receive hooks and then given to registered handlers, one-time callbacks and awaited
 * replies. Tests of the wire connect first and let frames run with Settle, while tests of dispatch
 * alone call Deliver, which needs no connection. Handler lists, hooks and the log filter are
 * static and outlast a test, so the fixture and the tests take out what they put in. Errors that a
 * test provokes are announced with ExpectError before the step that causes them.
 */
#include "net/connection/NetMsgMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MsgProcessing.h"
#include "net/messages/ProtobufTool.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/registry/PType.h"
#include "support/net/NetTest.h"
#include "support/protocol/SeededMessages.h"

#include <set>

namespace QEL {
namespace {

using cspb::HeartBeatAck;
using sandbox::Session;

// Enters dispatch directly, past the wire, the decoding and the frame loop, so a test can check
// the handlers' effects right after the call.
void Deliver(int64_t serverTS = 0)
{
    const Ptr<HeartBeatAck> message = New<HeartBeatAck>();
    message->serverTS = serverTS;
    MessageMgr::HandleMessage(message);
}

// Offers the three handler forms: message by reference, by pointer, and no argument. It derives
// from Object so that a registration can be tied to its lifetime.
struct Listener : Object
{
    void ByReference(const HeartBeatAck& message) { Seen = message.serverTS; }
    // Holds on to the message itself, so it can still be read after dispatch has ended.
    void ByPointer(const Ptr<HeartBeatAck>& message) { Kept = message; }
    void Count() { ++Calls; }

    int64_t Seen = 0;
    Ptr<HeartBeatAck> Kept;
    int Calls = 0;
};

class Messages : public test::NetTest
{
protected:
    /// A handler that notes its name, and then does something.
    void Listen(const std::string& name, std::function<void()> then = nullptr)
    {
        // A set, because a test may listen again under the same name. Names stay here even after
        // their handler is unregistered, and TearDown goes through them all the same.
        Listened.insert(name);
        MessageMgr::RegisterMsg<HeartBeatAck>(name, [this, name, then] {
            // The name is noted before the action runs, so a handler that throws still appears in
            // Order.
            Order += name;
            if (then) {
                then();
            }
        });
    }

    /// The handlers capture the test, so none may outlive it; nor may the log's filter.
    void TearDown() override
    {
        for (const std::string& name : Listened) {
            MessageMgr::UnregisterMsg(name);
        }
        MessageMgr::LogMessageHandler = {};
        NetTest::TearDown();
    }

    // Given to Wait where a test needs a request but sends none; the reply then comes from Deliver
    // or not at all.
    const cspb::HeartBeatReq Request;
    // The names of the handlers in the order they ran, joined without a separator.
    std::string Order;
    std::set<std::string> Listened;
};

TEST_F(Messages, EveryRegisteredMessageIsDecodedAndDispatched)
{
    ASSERT_EQ(Connect(), SocketError::Success);
    std::vector<Ptr<cspb::IMessage>> received;
    NetMsgMgr::AddListener("test", [&](const NetMsgMgr::Item& item) { received.push_back(std::get<0>(item)); });

    std::vector<Ptr<cspb::IMessage>> sent;
    // Going through the registry brings a newly registered type into this test by itself. The
    // check after the first frame needs at least 50 types.
    for (const cspb::MessageType* type : cspb::PType::RegisteredTypes()) {
        test::FillSeeded(*sent.emplace_back(type->Create()), 1);
        Server.Broadcast(*sent.back());
    }
    // All the messages have to be across before the single step, or the count after it would
    // depend on the network's timing.
    test::WaitForWire(Server);
    Step();
    EXPECT_EQ(received.size(), 50u) << "a backlog is spread over frames";
    Settle();

    // Stops the test on a mismatch, since the loop below indexes both lists together. It also
    // relies on messages arriving in the order they were sent.
    ASSERT_EQ(received.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        // Compares addresses: a type is described by one shared object, not by equal copies.
        EXPECT_EQ(&received[i]->Type(), &sent[i]->Type());
        EXPECT_EQ(received[i]->ToBytes(), sent[i]->ToBytes()) << sent[i]->Type().Name;
    }
    EXPECT_EQ(Log.Count("RECV"), std::ssize(sent));
    NetMsgMgr::RemoveListener("test");
}

TEST_F(Messages, AHookThatThrowsIsReportedWithItsKeyAndTraceAndTheNextHookStillRuns)
{
    ASSERT_EQ(Connect(), SocketError::Success);
    int calls = 0;
    // Added ahead of the counter, so the throw comes before the hook that still has to run.
    NetMsgMgr::AddListener("thrower", [](const NetMsgMgr::Item&) { throw std::runtime_error("boom"); });
    NetMsgMgr::AddListener("counter", [&](const NetMsgMgr::Item&) { ++calls; });

    test::ExpectError("key: thrower, msg: boom, stack: ");
    Server.Broadcast(HeartBeatAck());
    test::WaitForWire(Server);
    Settle();
    EXPECT_EQ(calls, 1);
    // The calls name their files only where the build keeps them, as the tests' build does and the optimised one not.
    EXPECT_EQ(test::CountErrors("key: thrower, msg: boom, stack: "), 1);
    EXPECT_EQ(test::CountErrors(":QEL::NetMsgMgr::InvokeRecvHook:"), 1);
    NetMsgMgr::RemoveListener("thrower");
    NetMsgMgr::RemoveListener("counter");
}

TEST_F(Messages, TheLogShowsNoSecretAndObeysItsFilter)
{
    Connect();
    cspb::LoginReq login;
    // The same marker goes into every secret field, nested ones included, so a single count over
    // the log covers them all.
    login.accountToken = login.jwt = "hush";
    login.cInfo = New<cspb::ClientInfo>();
    login.cInfo->flagSecret = "hush";
    login.cInfo->deviceName = "dinghy";
    // Returning true keeps a message out of the log: cspb.LoginAck is then counted 0 times, while
    // cspb.PlatformNtf still appears once.
    MessageMgr::LogMessageHandler = [](const cspb::IMessage&, std::string_view name) {
        return name == "cspb.LoginAck";
    };
    MessageMgr::Send(login);
    cspb::PlatformNtf platform;
    platform.payToken = platform.chatPassword = "hush";
    Server.Broadcast(platform);
    Settle();

    // Secrets are hidden in the log alone; the server receives the real value.
    EXPECT_EQ(Server.Received<cspb::LoginReq>().at(0)->jwt, "hush");
    EXPECT_EQ(Log.Count("hush"), 0);
    // An ordinary field is still logged, which proves that the request was written out and not
    // just skipped.
    EXPECT_EQ(Log.Count("dinghy"), 1);
    EXPECT_EQ(Log.Count("cspb.PlatformNtf"), 1);
    EXPECT_EQ(Log.Count("cspb.LoginAck"), 0);
}

TEST_F(Messages, APayloadThatCannotBeReadIsNotDispatched)
{
    Connect();
    Listen("a");
    // A payload starts with the four bytes of its type's id, in the order they have in memory.
    const auto id = std::bit_cast<std::array<uint8_t, 4>>(HeartBeatAck::kType.Id);
    // After the id, the first two bytes are a complete field that reads as clientTS 1, as the last
    // check shows. The third opens another field whose value never comes.
    const Bytes cutShort{id[0], id[1], id[2], id[3], 0x08, 0x01, 0x10};

    test::ExpectError("[MessageMgr] Runtime Error: ");
    Server.ForEachSession([&](Session& session) {
        // An id with no body is a valid message with default values. It is sent first and last,
        // giving "aa", so the three bad payloads in between do not stop later ones.
        session.SendPayload(id);
        session.SendPayload(ByteSpan(id).first(3));
        session.SendPayload(AsBytes("no such id"));
        session.SendPayload(cutShort);
        session.SendPayload(id);
    });
    Settle();
    EXPECT_EQ(Order, "aa");
    EXPECT_EQ(test::CountErrors(), 3);
    // The fault's message, then on lines of their own the calls that led to the decoding, each with its file where the
    // build keeps it.
    EXPECT_EQ(test::CountErrors(":QEL::MessageMgr::StreamToMsg:"), 3);

    test::ExpectError("[ProtobufTool] ToMessage Error: ");
    // ToMessage takes the body alone, so the four bytes of the id are skipped. A failure gives a
    // null result, not an exception.
    EXPECT_FALSE(ProtobufTool::ToMessage<HeartBeatAck>(ByteSpan(cutShort).subspan(4)));
    EXPECT_EQ(test::CountErrors(":QEL::ProtobufTool::ToMessage:"), 1);
    EXPECT_FALSE(MessageMgr::BytesToMsgByType<HeartBeatAck>(ByteSpan(cutShort).subspan(4)));
    EXPECT_EQ(MessageMgr::BytesToMsgByType<HeartBeatAck>(ByteSpan(cutShort).subspan(4, 2))->clientTS, 1);
}

TEST_F(Messages, HandlersTakeTheMessageInAnyFormWhileTheirListenerLives)
{
    const Ptr<Listener> first = New<Listener>();
    const Ptr<Listener> second = New<Listener>();
    MessageMgr::RegisterMsg(first, &Listener::ByReference);
    MessageMgr::RegisterMsg(second.Get(), &Listener::ByPointer);
    MsgProcessing::Wait<HeartBeatAck>(Request, first.Get(), &Listener::Count);
    // Nothing holds this listener once the statement ends, and registering does not keep it alive,
    // so "orphan" is never noted.
    MessageMgr::RegisterMsg<HeartBeatAck>(New<Listener>(), [this] { Order += "orphan"; });
    Step();

    Deliver(7);
    MessageMgr::UnregisterMsg(first);
    MessageMgr::UnregisterMsg<HeartBeatAck>(second);
    // Both listeners are out by now, one removed by listener alone and one by type and listener,
    // so the 8 must leave no trace in Seen, Kept or Calls.
    Deliver(8);
    EXPECT_EQ(first->Seen, 7);
    EXPECT_EQ(first->Calls, 1);
    EXPECT_EQ(second->Kept->serverTS, 7);
    EXPECT_EQ(Order, "");
}

TEST_F(Messages, EachHandlerRunsOnceHoweverTheListChanges)
{
    test::ExpectError("boom");
    // First delivery: "a" removes itself, "b" removes "c" before its turn, "d" renews itself and
    // adds "f", and "e" throws without stopping the rest. The new "f" still runs in this pass but
    // the renewed "d" does not, which gives "abdef".
    Listen("a", [&] { MessageMgr::UnregisterMsg("a"); });
    Listen("b", [&] { MessageMgr::UnregisterMsg("c"); });
    Listen("c");
    Listen("d", [&] {
        MessageMgr::UnregisterMsg("d");
        Listen("d");
        Listen("f");
    });
    Listen("e", [] { throw std::runtime_error("boom"); });
    // Callbacks run after the handlers, one for each delivery and oldest first, even under the
    // same key: "1 " ends the first pass and "2 " the second.
    MessageMgr::RegisterCallback<HeartBeatAck>("test", [&] { Order += "1 "; });
    MessageMgr::RegisterCallback<HeartBeatAck>("test", [&] { Order += "2 "; });
    Deliver();

    test::ExpectError("[MessageMgr] Already Registered. msgId = cspb.HeartBeatAck. listener = b");
    // Registering a name again logs an error, yet the new handler replaces the old one and goes to
    // the end of the list. The second pass is therefore "edfb", where "d" and "b" just note their
    // names.
    Listen("b");
    Deliver();
    EXPECT_EQ(Order, "abdef1 edfb2 ");
}

TEST_F(Messages, MisuseIsLogged)
{
    test::ExpectError("MessageMgr.RegisterMsg Failed");
    MessageMgr::RegisterMsg<HeartBeatAck>(nullptr, [] {});
    // A list, once made, stays for the rest of the run: a request's type is one that no client ever handles.
    test::ExpectError("Unregister Message 'cspb.HeartBeatReq' handle not found");
    MessageMgr::UnregisterMsg<cspb::HeartBeatReq>("test");
    test::ExpectError("REQ NAME cspb.HeartBeatAck must end with Req");
    EXPECT_FALSE(MessageMgr::IsSending<HeartBeatAck>());
    test::ExpectError("Null message receive callback");
    MsgProcessing::Wait(Request, "test", std::function<void(const HeartBeatAck&)>());
}

TEST_F(Messages, ARequestCanBeAwaited)
{
    Connect();
    // Sent with true, the request is marked as being sent until its answer arrives; Send hands the
    // request on to Wait.
    const auto answer = MsgProcessing::Wait<cspb::ServersAck>(MessageMgr::Send(New<cspb::ServersReq>(), true));
    EXPECT_TRUE(MessageMgr::IsSending<cspb::ServersReq>());
    EXPECT_EQ(Await(answer)->servers.at(0)->serverName, "Sandbox");
    EXPECT_FALSE(MessageMgr::IsSending<cspb::ServersReq>());
}

TEST_F(Messages, ATimedWaitTakesOnlyItselfOutOfTheQueue)
{
    // Four waits for the same type form a queue, and each reply goes to the one at the front.
    const auto answered = MsgProcessing::Wait<HeartBeatAck>(Request, 5);
    const auto expired = MsgProcessing::Wait<HeartBeatAck>(Request, 1);
    const CancellationSource source;
    const auto cancelled = MsgProcessing::Wait<HeartBeatAck>(Request, 5, source.Token());
    const auto patient = MsgProcessing::Wait<HeartBeatAck>(Request, 5);

    Deliver(1);
    EXPECT_EQ(answered.Result()->serverTS, 1);
    RunFor(0.9);
    EXPECT_FALSE(expired.IsCompleted());
    RunFor(0.2);
    ASSERT_TRUE(expired.IsCompleted());
    // A wait that runs out of time completes with a null message and does not throw, so callers
    // have to check the result.
    EXPECT_FALSE(expired.Result());

    source.Cancel();
    EXPECT_THROW(Await(cancelled), Cancelled);
    // The expired wait has left the queue, but the cancelled one keeps its place and uses up reply
    // 2, which leaves 3 for the patient one. Had the expired wait stayed, it would have taken 2
    // and the patient one would get nothing.
    Deliver(2);
    Deliver(3);
    EXPECT_EQ(Await(patient)->serverTS, 3) << "the cancelled wait still takes the reply to its own request";
}

TEST_F(Messages, WaitsEndWithTheirConnectionAndMarksAtTheNextLogIn)
{
    Connect();
    const auto lost = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(cspb::GMReq(), true));
    const auto lostTimed = MsgProcessing::Wait<cspb::GMAck>(Request, 100);
    // Connecting again ends the first connection, and with it both waits, long before the 100 s of
    // the second are over.
    Connect();
    EXPECT_THROW(Await(lost), Cancelled);
    EXPECT_THROW(Await(lostTimed), Cancelled);

    // The mark outlives the connection, so the request still counts as being sent until a log-in
    // succeeds.
    EXPECT_TRUE(MessageMgr::IsSending<cspb::GMReq>());
    NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    EXPECT_FALSE(MessageMgr::IsSending<cspb::GMReq>());
}

TEST_F(Messages, AMessageThatNothingTakesIsLoggedOnceByItsName)
{
    std::vector<std::string> unhandled;
    // Declared after the vector it fills, so it is destroyed first and cannot write to a dead one.
    const base::LogListener listener([&](const base::LogMessage& message) {
        if (message.Level == base::LogLevel::Warning && message.Text.starts_with("[MessageMgr] No handler takes ")) {
            // The prefix is 30 characters long and the name runs up to the semicolon.
            unhandled.emplace_back(message.Text.substr(30, message.Text.find(';') - 30));
        }
    });
    const auto deliver = [](const char* kind) {
        if (std::string_view(kind) == "heartbeat") {
            Deliver();
        } else {
            MessageMgr::HandleMessage(New<cspb::ServersAck>());
        }
    };
    struct Case
    {
        const char* Name;
        std::function<void()> Before;
        const char* Kind;
        std::vector<std::string> Logged; ///< All that was logged by then.
    };
    Ptr<Listener> gone = New<Listener>();
    Task<Ptr<HeartBeatAck>> waiting;
    // The rows run in order and build on each other. A type is named once, so the second heartbeat
    // adds nothing. The request in the third row accounts for one cspb.ServersAck, and the next
    // one, which nobody asked for, is logged.
    const Case cases[] = {
        {"no handler", [] {}, "heartbeat", {"cspb.HeartBeatAck"}},
        {"no handler again", [] {}, "heartbeat", {"cspb.HeartBeatAck"}},
        {"an awaited reply", [] { MessageMgr::Send(cspb::ServersReq(), true); }, "servers", {"cspb.HeartBeatAck"}},
        {"another kind", [] {}, "servers", {"cspb.HeartBeatAck", "cspb.ServersAck"}},
        {"a wait",
         [&] { waiting = MsgProcessing::Wait<HeartBeatAck>(Request); },
         "heartbeat",
         {"cspb.HeartBeatAck", "cspb.ServersAck"}},
        {"a handler", [this] { Listen("counted"); }, "heartbeat", {"cspb.HeartBeatAck", "cspb.ServersAck"}},
    };
    for (const Case& c : cases) {
        c.Before();
        deliver(c.Kind);
        EXPECT_EQ(unhandled, c.Logged) << c.Name;
    }
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(Order, "counted");

    // A handler whose listener is gone takes nothing: once the lists start over, that is said again.
    MessageMgr::UnregisterAll();
    MessageMgr::RegisterMsg<HeartBeatAck>(gone, [this] { Order += "gone"; });
    // Drops the last reference while the handler is still registered.
    gone = nullptr;
    Step();
    Deliver();
    EXPECT_EQ(unhandled.back(), "cspb.HeartBeatAck");
    // The two names from the table and the repeated heartbeat, so UnregisterAll also clears the
    // record of what was already logged.
    EXPECT_EQ(unhandled.size(), 3U);
    EXPECT_EQ(Order, "counted");
}

} // namespace
} // namespace QEL
