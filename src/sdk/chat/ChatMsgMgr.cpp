#include "sdk/chat/ChatMsgMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/LoggedText.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/xmpp/Address.h"
#include "sdk/chat/xmpp/StanzaParser.h"

#include <chrono>
#include <optional>
#include <unordered_map>
#include <utility>

namespace ZUB::Chat {
namespace {

/// What one sender's stanzas take of the queue, and how many of its stanzas were dropped since its share was last
/// empty: the log tells of the first drop of such a series, and of their count once the share is empty again.
struct Load
{
    size_t Count = 0;
    size_t Bytes = 0;
    uint64_t Dropped = 0;
};

struct Queued
{
    Xmpp::Element Stanza;
    size_t Bytes = 0;
    /// Empty for the server.
    std::string Sender;
};

struct Queue
{
    std::mutex Mutex;
    std::deque<Queued> mNetMsgQueue;
    size_t Limit = 5000;
    size_t ByteLimit = size_t{4} << 20;
    size_t Bytes = 0;
    /// The players' stanzas: each player's, and all of them together.
    std::unordered_map<std::string, Load, Xmpp::AddressHash, Xmpp::AddressEqual> Senders;
    Load Players;
    uint64_t Arrived = 0;
    uint64_t Read = 0;
    uint64_t Dropped = 0;
    std::optional<RepeatingTimer> mBackgroundCheckTimer;

    /// Whether one more stanza of `bytes` stays within the share: `parts` of the queue's count and bytes. A share
    /// that holds nothing takes one stanza, however large: the reader bounds its size, and a stanza that a share
    /// could never take would be lost wherever it came from.
    bool Fits(const Load& load, size_t parts, size_t bytes) const
    {
        return load.Count == 0 || (load.Count < Limit / parts && load.Bytes + bytes <= ByteLimit / parts);
    }
};

Queue& TheQueue()
{
    return Immortal<Queue>();
}

/// A player's share of the queue, and all players' together.
constexpr size_t kSenderParts = 4;
constexpr size_t kPlayersParts = 2;

/// Tells how many of a player's stanzas were dropped, once the player's series of drops is over.
void TellDropped(const std::string& sender, uint64_t dropped)
{
    base::LogWarning("dropped " + std::to_string(dropped) + " stanzas of " + base::LoggedText(sender) +
                     " in all, which came while its share of the chat's queue was full");
}

} // namespace

std::string ChatMsgMgr::SenderOf(const Xmpp::Element& stanza, std::string_view ownBare, std::string_view domain)
{
    const Xmpp::Element* written = &stanza;
    if (const Xmpp::Element* result = stanza.Name == "message" ? stanza.Child("result") : nullptr) {
        const Xmpp::Element* forwarded = result->Child("forwarded", "urn:xmpp:forward:0");
        if (const Xmpp::Element* stored = forwarded ? forwarded->Child("message") : nullptr) {
            written = stored;
        }
    }
    const std::string& from = written->Attribute("from");
    // Compared as addresses are: the account as the game wrote it, the stanza as the server spells it.
    const std::string_view bare = Xmpp::BareOf(from);
    if (bare.empty() || Xmpp::SamePart(bare, domain) || Xmpp::SamePart(bare, ownBare)) {
        return {};
    }
    const size_t at = bare.find('@');
    if (at != std::string_view::npos && Xmpp::SamePart(bare.substr(at + 1), domain)) {
        return std::string(bare);
    }
    return from;
}

ChatMsgMgr::Admission ChatMsgMgr::AddMsg(Xmpp::Element stanza, std::string sender)
{
    // Counted before the lock, which the game's thread takes too.
    const size_t bytes = Xmpp::StanzaParser::CostOf(stanza);
    Queue& queue = TheQueue();
    bool isDropped = false;
    std::string firstDrop;
    {
        const std::lock_guard lock(queue.Mutex);
        if (sender.empty()) {
            if (!queue.Fits({queue.mNetMsgQueue.size(), queue.Bytes, 0}, 1, bytes)) {
                return Admission::Full;
            }
        } else {
            Load& load = queue.Senders[sender];
            isDropped = !queue.Fits(load, kSenderParts, bytes) || !queue.Fits(queue.Players, kPlayersParts, bytes);
            if (isDropped) {
                ++queue.Dropped;
                if (load.Dropped++ == 0) {
                    firstDrop = "dropped a stanza of " + base::LoggedText(sender) + " (" + std::to_string(bytes) +
                                " bytes), and drops its next ones while its share of the chat's queue is full: " +
                                std::to_string(load.Count) + " of its stanzas wait to be read, of " +
                                std::to_string(load.Bytes) + " bytes, and " + std::to_string(queue.Players.Count) +
                                " of all players, of " + std::to_string(queue.Players.Bytes) + " bytes";
                }
            } else {
                ++load.Count;
                load.Bytes += bytes;
                ++queue.Players.Count;
                queue.Players.Bytes += bytes;
            }
        }
        if (!isDropped) {
            queue.mNetMsgQueue.push_back({std::move(stanza), bytes, sender});
            queue.Bytes += bytes;
            ++queue.Arrived;
        }
    }
    if (!firstDrop.empty()) {
        base::LogWarning(firstDrop);
    }
    return isDropped ? Admission::Dropped : Admission::Taken;
}

void ChatMsgMgr::SetLimit(size_t limit, size_t bytes)
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Limit = limit;
    queue.ByteLimit = bytes;
}

bool ChatMsgMgr::TryTake(Xmpp::Element& stanza)
{
    Queue& queue = TheQueue();
    std::string sender;
    uint64_t endedSeries = 0;
    {
        const std::lock_guard lock(queue.Mutex);
        if (queue.mNetMsgQueue.empty()) {
            return false;
        }
        Queued& front = queue.mNetMsgQueue.front();
        stanza = std::move(front.Stanza);
        queue.Bytes -= front.Bytes;
        if (!front.Sender.empty()) {
            const auto found = queue.Senders.find(front.Sender);
            if (found != queue.Senders.end()) {
                Load& load = found->second;
                --load.Count;
                load.Bytes -= front.Bytes;
                if (load.Count == 0) {
                    endedSeries = load.Dropped;
                    sender = std::move(front.Sender);
                    queue.Senders.erase(found);
                }
            }
            --queue.Players.Count;
            queue.Players.Bytes -= front.Bytes;
        }
        queue.mNetMsgQueue.pop_front();
        ++queue.Read;
    }
    if (endedSeries > 0) {
        TellDropped(sender, endedSeries);
    }
    return true;
}

size_t ChatMsgMgr::QueuedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.mNetMsgQueue.size();
}

uint64_t ChatMsgMgr::ArrivedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Arrived;
}

uint64_t ChatMsgMgr::ReadCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Read;
}

uint64_t ChatMsgMgr::DroppedCount()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    return queue.Dropped;
}

void ChatMsgMgr::Clear()
{
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.Mutex);
    queue.Read += queue.mNetMsgQueue.size();
    queue.mNetMsgQueue.clear();
    queue.Bytes = 0;
    queue.Senders.clear();
    queue.Players = {};
}

void ChatMsgMgr::Pump()
{
    const auto start = std::chrono::steady_clock::now();
    for (int count = 0; count < MAX_INVOKE_COUNT; ++count) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(MAX_INVOKE_TICK)) {
            return;
        }
        Xmpp::Element stanza;
        if (!TryTake(stanza)) {
            return;
        }
        Guarded([&] { ChatImplement::I().OnReceiveStanza(stanza); });
    }
}

void ChatMsgMgr::OnApplicationPause(bool focus)
{
    Queue& queue = TheQueue();
    if (focus && !queue.mBackgroundCheckTimer) {
        queue.mBackgroundCheckTimer.emplace(mBackgroundCheckInterval, [] {
            Xmpp::Element stanza;
            if (TryTake(stanza)) {
                Guarded([&] { ChatImplement::I().OnReceiveStanza(stanza); });
            }
        });
        queue.mBackgroundCheckTimer->Start();
    } else if (!focus && queue.mBackgroundCheckTimer) {
        queue.mBackgroundCheckTimer->Stop();
        queue.mBackgroundCheckTimer.reset();
    }
}

} // namespace ZUB::Chat
