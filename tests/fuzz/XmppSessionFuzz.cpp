// The chat server speaks to the client's own session, past TLS, the log-in and the binding. Whatever it sends then,
// the session hands on the stanzas that it reads, answers what it must, and either goes on, so that a request sent
// after it gets its answer or its failure in time, or tells that the stream was lost; it never hangs, and it throws
// nothing past its owner.
//
// A chat server of a few lines on loopback takes the client through TLS, the log-in and the binding for each input,
// writes the input, and then answers the client's request; the input may answer that request itself (its id is
// "fuzz").

#include "FuzzChecks.h"
#include "base/files/TemporaryFolder.h"
#include "base/log/Log.h"
#include "sandbox/chat/ChatAuthority.h"
#include "sandbox/chat/ChatService.h"
#include "sdk/chat/xmpp/XmppClient.h"
#include "support/base/BlockUntil.h"
#include "support/sdk/FakeChatServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace {

using namespace ZUB::Xmpp;
using fuzz::Require;

/// Runs on the fuzzer's thread what the connection posts.
class Posted
{
public:
    XmppClient::Post Poster()
    {
        return [this](std::function<void()> action) {
            const std::scoped_lock lock(m_Mutex);
            m_Actions.push_back(std::move(action));
            m_Changed.notify_all();
        };
    }

    /// Runs what comes until the condition holds; false when it does not within a time that only a hang takes. The
    /// fuzzer's own limit of an input is shorter and tells such a hang first, as a hang; a busy machine, which made
    /// a shorter limit of this one run out, reaches neither.
    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
        while (!condition()) {
            std::unique_lock lock(m_Mutex);
            if (!m_Changed.wait_until(lock, limit, [this] { return !m_Actions.empty(); })) {
                return false;
            }
            std::function<void()> action = std::move(m_Actions.front());
            m_Actions.pop_front();
            lock.unlock();
            action();
        }
        return true;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Actions;
};

const sandbox::ChatCertificates& Certificates()
{
    static const base::TemporaryFolder kFolder;
    static const sandbox::ChatCertificates kCertificates =
        sandbox::WriteChatCertificates(kFolder.Root(), {sandbox::ChatService::Domain});
    return kCertificates;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceTheLog();
    test::FakeChatServer server(Certificates());
    Posted posted;
    // Before the client, which its thread outlives by the end of the client's destructor.
    struct
    {
        std::mutex Mutex;
        size_t Received = 0;
        bool IsLost = false;
        bool IsAnswered = false;
        std::optional<ConnectFault> Connected;
    } seen;
    XmppClient client({.UserName = "gateway2|q7|7",
                       .Domain = sandbox::ChatService::Domain,
                       .Password = "token",
                       .Host = "127.0.0.1",
                       .Port = server.Port(),
                       .ConnectTimeoutSeconds = 10,
                       .AuthorityFile = Certificates().AuthorityFile},
                      posted.Poster());
    client.SetStanzaSink([&](Element&& /*stanza*/, bool /*mustTake*/) {
        const std::scoped_lock lock(seen.Mutex);
        ++seen.Received;
        return true;
    });
    client.SetLostHandler(
        [&](const std::string& /*reason*/, const std::string& /*streamError*/) { seen.IsLost = true; });
    client.Connect([&](ConnectFault fault, const std::string& /*error*/) { seen.Connected = fault; });
    Require(posted.RunUntil([&] { return seen.Connected.has_value(); }));
    if (*seen.Connected != ConnectFault::None) {
        // The machine, not the input: nothing of it was written yet.
        return 0;
    }

    server.Write(std::string(reinterpret_cast<const char*>(data), size));
    Element ping("iq", "jabber:client");
    ping.SetAttribute("type", "get").SetAttribute("id", "fuzz");
    ping.Add("ping", "urn:xmpp:ping");
    client.SendIq(
        ping, [&](std::optional<Element> /*answer*/, const std::string& /*error*/) { seen.IsAnswered = true; }, 2000);
    Require(posted.RunUntil([&] { return seen.IsAnswered || seen.IsLost; }));
    return 0;
}
