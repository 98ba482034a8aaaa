#include "base/log/Log.h"
#include "base/text/EnumNames.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/util/LogUtil.h"

#include <algorithm>
#include <utility>

// The session table and its file.

namespace ZUB::Chat {
namespace {

/// Gives the session at that place the id in the spelling that the server gave, in the same place of the order.
void Respell(SessionTable& table, size_t index, const std::string& id)
{
    SessionTable respelt;
    size_t place = 0;
    for (const auto& [key, info] : table) {
        respelt.try_emplace(place++ == index ? id : key, info);
    }
    table = std::move(respelt);
}

} // namespace

std::string ChatImplement::ConvertStringToValidFileName(const std::string& text)
{
    std::string name = text;
    for (char& c : name) {
        if (std::ranges::find(invalidFileNameChars, c) != invalidFileNameChars.end()) {
            c = '_';
        }
    }
    return name;
}

void ChatImplement::InitSessionFilePath(const std::string& userName)
{
    sessionFilePath.clear();
    if (!IsBlank(savePath)) {
        sessionFilePath = savePath + (savePath.ends_with('/') ? "" : "/") + sessionFileName + "_" +
                          ConvertStringToValidFileName(userName);
    }
}

void ChatImplement::InitSessionList(const std::string& userName)
{
    LogChat(std::string("chat=>InitSessionList.") + (sessionCacheEnable ? "True" : "False"));
    // What changed for the user before goes to that user's file.
    WriteChangedSessions();
    InitSessionFilePath(userName);
    sessionList = {};
    m_DeletedBeforeLoad.clear();
    m_IsSessionFileRead = true;
    if (!sessionCacheEnable || sessionFilePath.empty()) {
        return;
    }
    m_IsSessionFileRead = false;
    const std::string path = sessionFilePath;
    m_Journal.Read(path, [this, path](std::optional<std::string> text, std::string error) {
        OnSessionFileRead(path, std::move(text), error);
    });
    LogChat("chat<=InitSessionList." + sessionFilePath);
}

void ChatImplement::OnSessionFileRead(const std::string& path, std::optional<std::string> text,
                                      const std::string& error)
{
    if (path != sessionFilePath) {
        return;
    }
    m_IsSessionFileRead = true;
    if (!error.empty()) {
        LogError("write back session list fail! exception:" + error);
        InternalChatHandler::I().OnSessionListInit(false, "write back session list fail! exception:" + error);
        return;
    }
    if (!text) {
        return;
    }
    LogChat("chat=>UpdateSession");
    SessionTable merged = SessionFile::Read(*text);
    for (const std::string& id : m_DeletedBeforeLoad) {
        merged.erase(id);
    }
    // What changed since the log-in is newer than the file, unless the file holds a newer message.
    for (const auto& [id, info] : sessionList) {
        Ptr<SessionInfo>* known = merged.Find(id);
        if (!known || info->latestMessage.timeStamp >= (*known)->latestMessage.timeStamp) {
            merged[id] = info;
        }
    }
    sessionList = std::move(merged);
    m_DeletedBeforeLoad.clear();
    LogChat("chat<=UpdateSession");
    // The load has succeeded only once the file holds what it merged.
    m_Journal.Rewrite(path, SessionFile::Write(sessionList), [](std::optional<std::string>, const std::string& error) {
        if (error.empty()) {
            InternalChatHandler::I().OnSessionListInit(true, "初始化成功");
        } else {
            LogError("write back session list fail! exception:" + error);
            InternalChatHandler::I().OnSessionListInit(false, "write back session list fail! exception:" + error);
        }
    });
}

void ChatImplement::AppendLine(const std::string& id, bool isDeletion)
{
    if (!sessionCacheEnable || sessionFilePath.empty()) {
        return;
    }
    // The changes of a frame go to the file together, each session once, as it stands then: a burst of messages
    // costs one line per conversation. A deletion meanwhile is written first, so that nothing older comes back.
    bool& wasDeleted = m_ChangedSessions[id];
    wasDeleted = wasDeleted || isDeletion;
    if (!std::exchange(m_IsWriteQueued, true)) {
        ThreadManager::RunInMainThread([this] { WriteChangedSessions(); });
    }
}

void ChatImplement::WriteChangedSessions()
{
    m_IsWriteQueued = false;
    if (m_ChangedSessions.empty()) {
        return;
    }
    std::string lines;
    for (const auto& [id, wasDeleted] : m_ChangedSessions) {
        if (wasDeleted) {
            lines += SessionFile::SerializeSessionInfo(id, nullptr, true) + "\n";
        }
        // Under the id as the table spells it now.
        if (const auto info = sessionList.find(id); info != sessionList.end()) {
            lines += SessionFile::SerializeSessionInfo(info->first, info->second.Get(), false) + "\n";
        }
    }
    m_ChangedSessions.clear();
    lines.pop_back();
    m_Journal.Append(sessionFilePath, std::move(lines));
}

void ChatImplement::FlushSessionFile()
{
    WriteChangedSessions();
    m_Journal.Flush();
}

MsgType ChatImplement::ConvertSessionType(const std::string& sessionId) const
{
    if (IsBlank(sessionId)) {
        return MsgType::Error;
    }
    const QEL::ClientSettings& settings = QEL::ClientSettings::Current();
    const std::string_view domain = Xmpp::DomainOf(sessionId);
    if (domain.size() < Xmpp::BareOf(sessionId).size()) {
        if (Xmpp::SamePart(domain, settings.ChatRoomDomain)) {
            return MsgType::PeerToGroup;
        }
        if (Xmpp::SamePart(domain, settings.ChatDomain)) {
            return MsgType::PeerToPeer;
        }
    }
    LogChat("Fail convert session type while session id type unknown.");
    return MsgType::Invalid;
}

SessionTable ChatImplement::GetSessionList(MsgType msgType) const
{
    LogChat(Format("chat=>GetSessionList msgType:{0}", msgType));
    SessionTable filtered;
    for (const auto& [id, info] : sessionList) {
        // A session without a latest message holds an empty one, of no kind, so its address alone tells.
        if (info->latestMessage.messageType == msgType || ConvertSessionType(id) == msgType) {
            filtered[id] = info;
        }
    }
    LogChat(Format("chat<=GetSessionList count:{0}", filtered.size()));
    return filtered;
}

void ChatImplement::UpdateSessionList(const ChatMessage& message)
{
    if (LogUtil::I()) {
        LogChat(Format("UpdateSessionList...message:{0}", message.ToString()));
    }
    const bool isReceived = !Xmpp::SameBare(message.from, GetChatAccount());
    const std::string& partner = isReceived ? message.from : message.to;
    // A room's occupant spoken to privately is a conversation of its own, not the room's.
    const bool isOccupant = message.messageType != MsgType::PeerToGroup && IsRoomOccupant(partner);
    // The list of the one id that the game is told of is the one of the message before, with its room; a call from
    // the game's handler meanwhile finds none there and makes its own.
    std::vector<std::string> ids = std::move(m_UpdatedSessions);
    ids.resize(1);
    std::string& id = ids.front();
    id.assign(isOccupant ? std::string_view(partner) : Xmpp::BareOf(partner));
    if (const auto known = sessionList.find(id); known != sessionList.end()) {
        SessionInfo& info = *known->second;
        if (info.hasLatestMessage && info.latestMessage.timeStamp >= message.timeStamp) {
            m_UpdatedSessions = std::move(ids);
            return;
        }
        // One conversation in whatever spelling, under the server's once a message of its came: the file forgets the
        // other.
        if (isReceived && known->first != id) {
            AppendLine(known->first, true);
            Respell(sessionList, known.Index(), id);
            sessionList.at(id)->latestMessage = message;
            sessionList.at(id)->hasLatestMessage = true;
            AppendLine(id, false);
            m_UpdatedSessions = std::move(ids);
            InternalChatHandler::I().OnSessionListUpdate();
            return;
        }
        // Assigned field by field into the record that the session holds, whose strings keep their room.
        info.latestMessage = message;
        info.hasLatestMessage = true;
        AppendLine(id, false);
        InternalChatHandler::I().OnSessionUpdate(ids);
        m_UpdatedSessions = std::move(ids);
        return;
    }
    const Ptr<SessionInfo> info = SessionInfo::CreateSessionInfo(message, "");
    sessionList[id] = info;
    AppendLine(id, false);
    m_UpdatedSessions = std::move(ids);
    InternalChatHandler::I().OnSessionListUpdate();
}

void ChatImplement::UpdateSessionList(const std::string& channelID)
{
    LogChat("chat=>UpdateSessionList");
    if (IsBlank(channelID)) {
        LogChat("chat=>UpdateSessionList...channelID is null, return");
        return;
    }
    if (!sessionList.contains(channelID)) {
        const Ptr<SessionInfo> info = SessionInfo::CreateSessionInfo("");
        sessionList[channelID] = info;
        AppendLine(channelID, false);
        InternalChatHandler::I().OnSessionListUpdate();
    }
    LogChat("chat<=UpdateSessionList");
}

void ChatImplement::ClearLatestMessageInSession(const std::vector<std::string>& sessionIDs)
{
    std::vector<std::string> handled;
    for (const std::string& id : sessionIDs) {
        if (Ptr<SessionInfo>* known = sessionList.Find(id)) {
            (*known)->hasLatestMessage = false;
            AppendLine(id, false);
            handled.push_back(id);
        }
    }
    if (!handled.empty()) {
        InternalChatHandler::I().OnSessionUpdate(handled);
    }
}

void ChatImplement::UpdateMetaInSessionInfo(const OrderedMap<std::string, std::string>& sessionsToUpdate)
{
    std::vector<std::string> handled;
    for (const auto& [id, meta] : sessionsToUpdate) {
        if (Ptr<SessionInfo>* known = sessionList.Find(id)) {
            (*known)->meta = meta;
            AppendLine(id, false);
            handled.push_back(id);
        }
    }
    if (!handled.empty()) {
        InternalChatHandler::I().OnSessionUpdate(handled);
    }
}

void ChatImplement::DeleteSession(const std::vector<std::string>& channelIDs)
{
    bool isRemoved = false;
    for (const std::string& id : channelIDs) {
        if (IsBlank(id)) {
            continue;
        }
        if (!m_IsSessionFileRead) {
            m_DeletedBeforeLoad.insert(id);
        }
        if (sessionList.erase(id) > 0) {
            AppendLine(id, true);
            isRemoved = true;
        }
    }
    if (isRemoved) {
        InternalChatHandler::I().OnSessionListUpdate();
    }
}

} // namespace ZUB::Chat
