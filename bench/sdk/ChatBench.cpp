// Private messages from the chat client to another player through the real chat server, against as many of the
// client's pings of the server. Both cross the TLS streams and the server once each way; a message also carries its
// payload, enters the session list and its file, and is read by the other side. The waits sleep on the arrivals, so
// that the time counts what the chat does and not how often a loop looked.

#include "base/files/Directory.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/util/LogUtil.h"
#include "support/Ratio.h"
#include "support/sdk/ChatTest.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

using namespace ZUB::Chat;
using ZUB::Xmpp::Element;

constexpr int kCount = 1000;

/// A game that only looks at its log-in: the benchmark times the chat, not what a handler keeps.
class QuietEvents final : public test::ChatEvents
{
public:
    void OnSendMessageComplete(const ChatMessage&) override {}
    void OnSessionUpdate(const std::vector<std::string>&) override {}
};

/// The sandbox with its chat server, the chat client logged in, and a second player; made once for the process.
class ChatUnderTest final : public test::ChatTest
{
public:
    static ChatUnderTest& Get()
    {
        // Never destroyed: the process ends with it, and the server with it. The sandbox's folder, which holds the
        // server's archive of every message sent, goes at exit.
        static auto* const chat = new ChatUnderTest();
        static const std::string folder = chat->Box.DataFolder();
        static const int removal = std::atexit([] {
            try {
                base::Directory::Delete(folder);
            } catch (const std::exception&) {
                // The server may still write there; what it leaves is the temporary folder's.
            }
        });
        static_cast<void>(removal);
        return *chat;
    }

    void TestBody() override {}

    std::unique_ptr<test::ChatPeer> Bob;

private:
    ChatUnderTest()
    {
        if (!sandbox::ChatService::IsAvailable()) {
            throw std::runtime_error("the chat server is not installed");
        }
        SetUp();
        ZUB::LogUtil::SetInternalLogEnable(false);
        Events = base::New<QuietEvents>();
        LogIn(7);
        Bob = std::make_unique<test::ChatPeer>(Box, 8, false);
        Bob->Connect();
        PumpChat([&] { return Bob->IsConnected(); });
    }
};

void SendMessages(benchmark::State& state)
{
    ChatUnderTest& chat = ChatUnderTest::Get();
    const base::Ptr<PayloadValueBase> text = PayloadHelper::CreateTextPayloadValue("ahoy", {});
    for (auto _ : state) {
        const size_t before = chat.Bob->ReceivedCount();
        for (int i = 0; i < kCount; ++i) {
            chat.Client->SendMessage(chat.Bob->Jid(), MsgType::PeerToPeer, text, "");
        }
        chat.Bob->WaitForCount(before + kCount);
        // The reports of the sends wait for the main thread.
        chat.Step(0);
    }
}

/// The chat client's own ping, as its heartbeat sends it; the answers come back through its queue and its pump.
void Ping(benchmark::State& state)
{
    ChatUnderTest& chat = ChatUnderTest::Get();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            std::string id;
            ChatImplement::I().SendPing(id);
        }
        // The answers wait in the queue until the client is pumped; a glance each millisecond costs next to nothing.
        while (ChatMsgMgr::QueuedCount() < static_cast<size_t>(kCount)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (ChatMsgMgr::QueuedCount() > 0) {
            chat.Client->Update();
        }
    }
}

const bench::Ratio kChatRoundTrip("chat_round_trip", SendMessages, Ping, 2.0);

} // namespace
