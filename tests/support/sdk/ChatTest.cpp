/*
 * Runs the game's chat client and raw peers against the sandbox's chat server. A peer's stanzas
 * arrive on its connection's thread and are kept or counted under a mutex, while the client's
 * reports collect in Events. PumpChat drives both sides: it updates the client and steps the SDK
 * until a condition holds, so most helpers send something and then pump until its effect shows.
 * SetUp starts the server, or skips the test where there is none.
 */
#include "support/sdk/ChatTest.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "sandbox/accounts/AccountService.h"
#include "sdk/chat/ChatMsgMgr.h"
#include "sdk/chat/PayloadHelper.h"
#include "sdk/dispatch/ThreadManager.h"
#include "support/base/BlockUntil.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace test {

using namespace ZUB::Chat;
using ZUB::Xmpp::Element;

std::string MissingChatServer()
{
    if (sandbox::ChatService::IsAvailable()) {
        return "";
    }
    const std::string missing = "the chat server is not installed: install Debian's prosody (see packages.txt)";
    // Only the variable's presence counts, not its value. ADD_FAILURE does not return, so the text
    // still reaches the caller, which skips the test as well.
    if (std::getenv("CI") != nullptr) {
        ADD_FAILURE() << missing << ", which CI must have";
    }
    return missing;
}

// The user name is the part of JidOf before the "@", such as "gateway2|q7|7" for character 7, and
// the password is a token granted for that character.
ChatPeer::ChatPeer(sandbox::Sandbox& box, int32_t character, bool keepsStanzas)
    : ChatPeer(box, "gateway2|" + std::string(ChatTest::kGame) + "|" + std::to_string(character),
               box.Get<sandbox::AccountService>().GrantCharacterToken(character), keepsStanzas)
{}

ChatPeer::ChatPeer(sandbox::Sandbox& box, const std::string& userName, const std::string& password, bool keepsStanzas)
{
    auto& server = box.Get<sandbox::ChatService>();
    ZUB::Xmpp::ConnectSettings settings{.UserName = userName,
                                        .Domain = sandbox::ChatService::Domain,
                                        .Password = password,
                                        .Host = "127.0.0.1",
                                        .Port = server.Port(),
                                        .ConnectTimeoutSeconds = kChatConnectLimit,
                                        .AuthorityFile = server.AuthorityFile(),
                                        // A player who goes away is gone at once, not kept by the server for a
                                        // resume: what reaches the account then waits for it offline.
                                        .ResumesStream = false};
    // What the client wants run goes through ThreadManager, so a connect needs the main thread to
    // be pumped, as PumpChat does.
    m_Client = std::make_unique<ZUB::Xmpp::XmppClient>(std::move(settings), [](std::function<void()> action) {
        ZUB::ThreadManager::RunInMainThread([action = std::move(action)] { action(); });
    });
    m_Client->SetStanzaSink([this, keepsStanzas](Element&& stanza, bool /*mustTake*/) {
        const std::lock_guard lock(m_Mutex);
        if (keepsStanzas) {
            m_Received.push_back(std::move(stanza));
        }
        // While a wait for 100 is on, stanzas 41 to 99 notify nobody and the 100th does. Without a
        // wait the target is 0, and the notification finds no one.
        if (++m_Count >= m_Target) {
            m_Changed.notify_all();
        }
        return true;
    });
}

// m_Client is declared first, so by default it would be destroyed last, after the mutex and the
// list that its sink uses.
ChatPeer::~ChatPeer()
{
    // Its thread writes into what this owns, so it ends first.
    m_Client.reset();
}

void ChatPeer::Connect()
{
    // Cleared before the attempt, so that a wait on a second connect does not end on the first
    // one's result. The fault and its text keep their old values until the new answer.
    m_IsDone = false;
    m_IsConnected = false;
    m_Client->Connect([this](ZUB::Xmpp::ConnectFault fault, const std::string& text) {
        m_IsConnected = fault == ZUB::Xmpp::ConnectFault::None;
        m_Fault = fault;
        m_FaultText = text;
        m_IsDone = true;
        if (m_IsConnected) {
            // A server delivers chat messages, including those stored offline, only to a client
            // that has announced its presence.
            m_Client->Send(Element("presence", "jabber:client"));
        }
    });
}

void ChatPeer::SendText(const std::string& to, const std::string& type, const std::string& text)
{
    // The body is the payload's JSON, the form that the game's client exchanges; Bodies takes the
    // text out again.
    const base::Ptr<Payload> payload =
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(text, {}), "");
    Element message("message", "jabber:client");
    message.SetAttribute("to", to).SetAttribute("type", type).SetAttribute("id", ZUB::Xmpp::XmppClient::NewId());
    message.AddText("body", payload->ToJson());
    Send(std::move(message));
}

std::vector<Element> ChatPeer::Received() const
{
    // The copy is made under the lock, so the caller can go through it while further stanzas
    // arrive.
    const std::lock_guard lock(m_Mutex);
    return m_Received;
}

size_t ChatPeer::ReceivedCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Count;
}

// Counts from the peer's creation, not from the call, and returns at once if that many are already
// there. The target is a single number, so only one thread may wait at a time.
bool ChatPeer::WaitForCount(size_t count) const
{
    std::unique_lock lock(m_Mutex);
    m_Target = count;
    // Gives up the mutex while it waits, so the sink can go on counting.
    const bool isThere = m_Changed.wait_for(lock, kHangLimit, [&] { return m_Count >= count; });
    m_Target = 0;
    return isThere;
}

std::vector<std::string> ChatPeer::Bodies() const
{
    std::vector<std::string> bodies;
    for (const Element& stanza : Received()) {
        // Stanzas without a body, such as presences, are left out. A body that is not a text
        // payload is returned as it came.
        if (stanza.Name == "message" && stanza.Child("body")) {
            const base::Ptr<Payload> payload = Payload::FromJson(stanza.ChildText("body"));
            bodies.push_back(payload && payload->textPayloadValue ? payload->textPayloadValue->content
                                                                  : stanza.ChildText("body"));
        }
    }
    return bodies;
}

std::string ChatTest::JidOf(int32_t character)
{
    return "gateway2|" + std::string(kGame) + "|" + std::to_string(character) + "@" + sandbox::ChatService::Domain;
}

std::string ChatTest::RoomJid(const std::string& name)
{
    return name + "@" + std::string(sandbox::ChatService::RoomDomain);
}

std::string ChatTest::MakeRoom(const std::string& name, const std::vector<int32_t>& members)
{
    std::vector<std::string> accounts;
    for (const int32_t member : members) {
        accounts.push_back(JidOf(member));
    }
    const std::string room = RoomJid(name);
    Server().MakeRoom(room, accounts);
    return room;
}

// The peer must keep its stanzas: the wait below looks for the room's answer among them, and with
// a peer that only counts it would run into the time limit.
void ChatTest::JoinRoom(ChatPeer& peer, const std::string& room)
{
    Element presence("presence", "jabber:client");
    presence.SetAttribute("to", room + "/" + peer.Client().Settings().UserName);
    // Marks the presence as a request to enter a room, and asks for none of its earlier messages,
    // which would otherwise count as received.
    presence.Add("x", "http://jabber.org/protocol/muc").Add("history").SetAttribute("maxchars", "0");
    peer.Send(presence);
    PumpChat([&] {
        return std::ranges::any_of(peer.Received(), [&](const Element& stanza) {
            // A room sends the presence of each occupant from its own address with the nickname
            // added, so this one shows that the peer is in.
            return stanza.Name == "presence" &&
                   stanza.Attribute("from").starts_with(room + "/" + peer.Client().Settings().UserName);
        });
    });
}

// A stopped server stays so until a call with false.
void ChatTest::PauseServer(bool isPaused)
{
    // The server is this process's child, the only one whose program is the chat server.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Only the folders of processes have names made up of digits.
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = base::File::TryReadText((entry.path() / "stat").string()).value_or("");
        // The program's name stands in parentheses and may itself hold spaces or a ")", so the
        // fields are read after the last one. From "412 (some name) S 77" come the state S and the
        // parent 77. A process that has ended since the listing gives an empty text and is passed
        // over.
        const size_t end = stat.rfind(')');
        if (end == std::string::npos) {
            continue;
        }
        int parent = 0;
        char state = 0;
        if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parent) != 2 || parent != ::getpid()) {
            continue;
        }
        if (base::File::TryReadText((entry.path() / "cmdline").string()).value_or("").find("prosody") !=
            std::string::npos) {
            ::kill(std::stoi(name), isPaused ? SIGSTOP : SIGCONT);
            return;
        }
    }
    throw std::runtime_error("the chat server's process is not there");
}

void ChatTest::SetUp()
{
    SdkTest::SetUp();
    if (const std::string missing = MissingChatServer(); !missing.empty()) {
        // Returns from SetUp, so the server is not started. TearDown still runs, and finds no
        // Client.
        GTEST_SKIP() << missing;
    }
    Server().Start();
    SaveFolder = base::Path::Combine(Box.DataFolder(), "client");
}

void ChatTest::TearDown()
{
    if (HasFailure()) {
        // What the server saw tells most of why.
        std::fprintf(stderr, "%s\n", base::File::TryReadText(Server().LogFile()).value_or("").c_str());
    }
    if (Client) {
        // Client is empty if the test was skipped or never logged in.
        Client->QuitChat();
        ChatImplement::I().FlushSessionFile();
    }
    SdkTest::TearDown();
}

// Needs a Client, so LogIn comes first.
void ChatTest::RunInTheBackground(const std::function<bool()>& condition)
{
    Client->OnApplicationPause(true);
    RunUntil(
        [&] {
            // Sleeps a frame's length for each frame, so that game time does not run ahead of the
            // connection's real time.
            std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
            return condition();
        },
        600);
    Client->OnApplicationPause(false);
}

ZUB::Chat::ChatClient& ChatTest::LogIn(int32_t character, bool autoReconnect, const std::string& host)
{
    Client = std::make_unique<ChatClient>(Events, SaveFolder, true, autoReconnect, 15, false);
    // Events outlives each client and keeps earlier reports. Waiting for the list to grow makes
    // sure that the last entry belongs to this log-in.
    const size_t before = Events->Logins.size();
    Client->Login(JidOf(character), Box.Get<sandbox::AccountService>().GrantCharacterToken(character), host,
                  Server().Port(), kChatConnectLimit);
    PumpChat([&] { return Events->Logins.size() > before; });
    if (!Events->Logins.back().first) {
        throw std::runtime_error("the chat log-in failed: " + Events->Logins.back().second);
    }
    return *Client;
}

// Works without a Client too, for tests that have only peers. The condition is tested before the
// limit, so one that already holds succeeds at once.
void ChatTest::PumpChat(const std::function<bool()>& condition)
{
    // The server answers in milliseconds; a wait this long means the answer is not coming.
    const HangDeadline limit;
    while (true) {
        if (Client) {
            Client->Update();
        }
        if (condition()) {
            return;
        }
        if (limit.HasPassed()) {
            throw std::runtime_error("the chat did not get there in time");
        }
        // A step of zero lets queued work run without game time passing, so a slow answer does not
        // set off the game's own timers.
        Step(0);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Does not sleep, so game time passes faster than the clock. A remainder shorter than a frame is
// dropped.
void ChatTest::RunChat(double seconds)
{
    const int frames = static_cast<int>(seconds / kFrame);
    for (int i = 0; i < frames; ++i) {
        Step();
        if (Client) {
            Client->Update();
        }
    }
}

std::string ChatTalkTest::TextOf(const ChatMessage& message)
{
    return message.payload && message.payload->textPayloadValue ? message.payload->textPayloadValue->content : "";
}

bool ChatTalkTest::HasText(const std::vector<ChatMessage>& messages, const std::string& text)
{
    return std::ranges::any_of(messages, [&](const ChatMessage& message) { return TextOf(message) == text; });
}

// The attributes stand in single quotes; the JSON's double quotes need no escape inside the body.
std::string ChatTalkTest::TextStanza(const std::string& from, const std::string& id, const std::string& text)
{
    return "<message from='" + from + "' type='chat' id='" + id + "'><body>" +
           PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue(text, {}), "")->ToJson() +
           "</body></message>";
}

std::string ChatTalkTest::SendText(const std::string& to, MsgType type, const std::string& text)
{
    return Client->SendMessage(to, type, ChatClient::CreateTextPayloadValue(text, {}), "");
}

ChatPeer& ChatTalkTest::Peer(int32_t character)
{
    // The peers are held by pointer, so the reference returned stays valid when later calls make
    // the list grow.
    Peers.push_back(std::make_unique<ChatPeer>(Box, character));
    ChatPeer& peer = *Peers.back();
    peer.Connect();
    PumpChat([&] { return peer.IsConnected(); });
    return peer;
}

void ChatTalkTest::PumpUntilReceived(const std::string& text)
{
    // Searches everything received so far, so a text that came earlier ends the wait at once; a
    // test that waits twice needs two different texts.
    PumpChat([&] { return HasText(Events->Received, text); });
}

} // namespace test
