#pragma once

#include "sdk/chat/ChatTypes.h"
#include "sdk/chat/xmpp/Address.h"

namespace ZUB::Chat {

/// One conversation of the user: the newest message and the game's own text for it.
class SessionInfo : public Object
{
public:
    ChatMessage latestMessage;
    bool hasLatestMessage = false;
    std::string meta;

    static Ptr<SessionInfo> CreateSessionInfo(const ChatMessage& latestMessage, const std::string& meta);
    static Ptr<SessionInfo> CreateSessionInfo(const std::string& meta);
};

/// The conversations by their partner's address, which finds a conversation in any spelling of the address's name
/// and domain.
using SessionTable = OrderedMap<std::string, Ptr<SessionInfo>, Xmpp::AddressHash, Xmpp::AddressEqual>;

/// The lines of the session file: one per change, as session id, the entry's JSON and the deletion flag, each
/// escaped so that none holds a tab or a line feed. Any thread.
namespace SessionFile {

struct Line
{
    std::string Id;
    Ptr<SessionInfo> Info;
    bool IsDeletion = false;
};

std::string Escape(std::string_view text);
std::string Unescape(std::string_view text);
std::string SerializeSessionInfo(const std::string& channelID, const SessionInfo* sessionInfo, bool deleteFlag);
/// None for a line without three fields, or one whose entry does not decode (logged).
std::optional<Line> DeserializeSessionInfo(std::string_view line);
/// Applies one line to a table being loaded: a later line wins unless it holds an older message.
void Merge(SessionTable& table, Line line);
/// The table that a whole file describes.
SessionTable Read(std::string_view text);
/// The compact form of a table: one line per entry.
std::string Write(const SessionTable& table);

} // namespace SessionFile

} // namespace ZUB::Chat
