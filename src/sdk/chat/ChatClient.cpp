/*
 * Gives the game one object for chat and passes its calls on to the shared ChatImplement, or to
 * ConnectionMgr for the connection state and reconnecting. The client keeps no state here, so
 * several clients would act on the same session. Its own logic is in the short Login, which
 * gathers server, user id and token from the SDK's shared records. That needs a chosen character
 * and a character token, so it belongs after the character's authorisation.
 */
#include "sdk/chat/ChatClient.h"

#include "base/text/Parse.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/InternalChatHandler.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/names/Names.h"
#include "sdk/util/GlobalUtil.h"

namespace ZUB::Chat {

ChatClient::ChatClient(Ref<IChatClientHandler> handler, std::string savePath, bool /*enableChatInternalLog*/,
                       bool autoReconnect, int heartbeat, bool longterm)
{
    // The order differs from the constructor's: heartbeat and longterm come before autoReconnect.
    // Numbers and flags convert to each other silently, so a swapped pair would still compile.
    ChatImplement::I().Init(std::move(handler), std::move(savePath), heartbeat, longterm, autoReconnect);
}

// Uses the caller's credentials as they come: unlike the overload below, it neither checks them
// nor disconnects a live session first.
void ChatClient::Login(const std::string& userID, const std::string& password, const std::string& serverUrl,
                       int serverPort, int logintime)
{
    ChatImplement::I().Login(userID, password, serverUrl, serverPort, logintime);
}

// Builds the credentials from the session. Each missing piece is answered at once through OnLogin
// with false, before the current connection is touched.
void ChatClient::Login(int loginTime)
{
    InternalChatHandler& handler = InternalChatHandler::I();
    // This local map must live until the end of the method, because host and port point into it.
    const OrderedMap<std::string, std::string> server = Names::SharedInstance().GetChatServer();
    const std::string* host = server.Find("host");
    const std::string* port = server.Find("https_port");
    // A missing port and one that is no number both become nullopt and share the error of a
    // missing host: "443" gives 443, "abc" gives the error.
    const std::optional<int> portNumber = port ? TryParse<int>(*port) : std::nullopt;
    if (!host || !portNumber) {
        handler.OnLogin(false, "serverurl error");
        return;
    }
    const V3SDKManager& hub = V3SDKManager::Instance();
    // Absent app data is treated like an empty game id, so one check covers both.
    const std::string gameId = hub.appInfo ? hub.appInfo->GameId : "";
    if (gameId.empty()) {
        handler.OnLogin(false, "gameid error");
        return;
    }
    // SDKAuth::SetCharacterInfo fills this in; before that call the log-in ends here.
    const std::string& characterId = hub.CharacterInfo.CharacterId;
    if (characterId.empty()) {
        handler.OnLogin(false, "characterId error");
        return;
    }
    // With game id 7, character c1 and chat domain d, the user id is gateway2|7|c1@d.
    const std::string userId =
        "gateway2|" + gameId + "|" + characterId + "@" + QEL::ClientSettings::Current().ChatDomain;
    // The character's token takes the place of the password, hence the wording of the error below.
    const std::string& token = GlobalUtil::sCharacterJwtToken;
    if (token.empty()) {
        handler.OnLogin(false, "password error");
        return;
    }
    // An old session is closed only now that all the checks have passed, so a failed check leaves
    // a working connection alone.
    if (handler.isLogin && IsOnline()) {
        Disconnect();
    }
    ChatImplement::I().Login(userId, token, *host, *portNumber, loginTime);
}

void ChatClient::ReConnect()
{
    ConnectionMgr::Instance().ReconnectForGame();
}

void ChatClient::Update()
{
    ChatImplement::I().Update();
}

void ChatClient::OnApplicationPause(bool focus)
{
    // The flag is handed on unchanged, without being inverted on the way.
    ChatImplement::I().OnApplicationPause(focus);
}

void ChatClient::SetSessionCacheEnable(bool enable)
{
    ChatImplement::I().SetSessionCacheEnable(enable);
}

bool ChatClient::IsOnline() const
{
    return ConnectionMgr::Instance().IsOnline;
}

void ChatClient::Disconnect()
{
    ChatImplement::I().Disconnect();
}

void ChatClient::QuitChat()
{
    ChatImplement::I().QuitChat();
}

Task<Reply<std::vector<std::string>>> ChatClient::GetBlackedUsersAsync()
{
    // Hands back ChatImplement's own task without awaiting it, so nothing is caught or converted
    // here; the other methods that return a Task do the same.
    return ChatImplement::I().GetBlackedUsersAsync();
}

Task<Reply<std::vector<std::string>>> ChatClient::AddBlackUsersAsync(std::vector<std::string> users)
{
    // The list is taken by value and moved on, so a caller that moves its vector in avoids a copy
    // at this step.
    return ChatImplement::I().AddBlackUsersAsync(std::move(users));
}

Task<Reply<std::vector<std::string>>> ChatClient::DeleteBlackUsersAsync(std::vector<std::string> users)
{
    return ChatImplement::I().DeleteBlackUsersAsync(std::move(users));
}

Task<Reply<std::string>> ChatClient::CleanBlackUsersAsync()
{
    return ChatImplement::I().CleanBlackUsersAsync();
}

Task<Reply<std::vector<std::string>>> ChatClient::GetFriendsAsync()
{
    return ChatImplement::I().GetFriendsAsync();
}

Task<Reply<std::vector<std::string>>> ChatClient::AddFriendsAsync(std::vector<std::string> users)
{
    return ChatImplement::I().AddFriendsAsync(std::move(users));
}

Task<Reply<std::vector<std::string>>> ChatClient::DeleteFriendsAsync(std::vector<std::string> users)
{
    return ChatImplement::I().DeleteFriendsAsync(std::move(users));
}

Task<Reply<std::string>> ChatClient::CleanFriendsAsync()
{
    return ChatImplement::I().CleanFriendsAsync();
}

Task<Reply<std::vector<Ptr<ChatSession>>>> ChatClient::GetSessionsListAsync()
{
    return ChatImplement::I().GetSessionsListAsync();
}

Task<Reply<std::vector<std::string>>> ChatClient::DeleteSessionAsync(std::vector<std::string> users)
{
    return ChatImplement::I().DeleteSessionAsync(std::move(users));
}

std::string ChatClient::SendMessage(const std::string& to, MsgType messageType,
                                    const Ptr<PayloadValueBase>& payloadValue, const std::string& meta,
                                    const std::optional<ChatMessage>& referMsg, const std::string& msgSubType)
{
    return ChatImplement::I().SendMessage(to, messageType, payloadValue, meta, referMsg, msgSubType);
}

void ChatClient::EnterMucRoom(const std::string& roomID, const std::optional<std::string>& password)
{
    // The last argument is fixed, so callers of this class cannot change it. An absent password
    // and an empty one stay distinct on the way through.
    ChatImplement::I().EnterMucRoom(roomID, password, false);
}

void ChatClient::LeaveMucRoom(const std::string& roomID)
{
    ChatImplement::I().LeaveMucRoom(roomID);
}

void ChatClient::GetMucRoomMember(const std::string& roomID)
{
    ChatImplement::I().GetMucRoomMember(roomID);
}

void ChatClient::GetHistoryMessageByTimeStamp(const std::string& with, const DateTime& timeStamp, bool afterTimeStamp,
                                              int count)
{
    ChatImplement::I().GetHistoryMessage(with, timeStamp, afterTimeStamp, count);
}

void ChatClient::GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid,
                                     int offset, int count)
{
    ChatImplement::I().GetReferenceMessage(ownId, with, dbid, offset, count);
}

void ChatClient::GetStickyAnnouncementMessage(const std::string& with)
{
    ChatImplement::I().GetStickyAnnouncementMessage(with);
}

void ChatClient::GetStrangerSwitch()
{
    ChatImplement::I().GetStrangerSwitch();
}

void ChatClient::SetStrangerSwitch(bool isOn)
{
    ChatImplement::I().SetStrangerSwitch(isOn);
}

// Returns a reference, so the caller looks at the shared table and not at a snapshot. The two
// filtered getters below return tables of their own.
const SessionTable& ChatClient::GetSessionList() const
{
    return ChatImplement::I().GetSessionList();
}

SessionTable ChatClient::GetPrivateSessionList() const
{
    return ChatImplement::I().GetSessionList(MsgType::PeerToPeer);
}

SessionTable ChatClient::GetGroupSessionList() const
{
    return ChatImplement::I().GetSessionList(MsgType::PeerToGroup);
}

void ChatClient::UpdateMetaInSessionInfo(const OrderedMap<std::string, std::string>& sessionsToUpdate)
{
    ChatImplement::I().UpdateMetaInSessionInfo(sessionsToUpdate);
}

void ChatClient::ClearLatestMessageInSession(const std::vector<std::string>& sessionIDs)
{
    ChatImplement::I().ClearLatestMessageInSession(sessionIDs);
}

// Gives the caller no result to wait for, unlike DeleteSessionAsync, whose reply can be awaited.
void ChatClient::DeleteSession(const std::vector<std::string>& sessionIDs)
{
    ChatImplement::I().DeleteSession(sessionIDs);
}

ChatMessage ChatClient::CreateChatMessage(const std::string& messageID, const std::string& from, const std::string& to,
                                          Ptr<Payload> payload, MsgType messageType, int64_t timeStamp,
                                          const std::string& historyId, std::optional<std::string> tid,
                                          Ptr<Payload> referPayload) const
{
    // The payloads and tid were taken by value and are moved on, so they must not be used after
    // this call. The final empty text is fixed and cannot be set through this method.
    return ChatImplement::I().CreateChatMessage(messageID, from, to, std::move(payload), messageType, timeStamp,
                                                historyId, std::move(tid), std::move(referPayload), "");
}

void ChatClient::ActiveBlackList()
{
    // The call's outcome is not passed back: this method returns nothing that the caller could
    // await, and GetBlackList works the same way.
    ChatImplement::I().ActiveBlackListAsync();
}

void ChatClient::GetBlackList()
{
    ChatImplement::I().GetBlackListItemAsync();
}

void ChatClient::SetBlackList(const std::string& clientID, const std::vector<std::string>& characterIDList)
{
    // Ends in AddBlacklist, and nothing is cleared here beforehand.
    ChatImplement::I().AddBlacklist(clientID, characterIDList);
}

// A separate path from EnterMucRoom: a room entered here is left through LeaveRoom, which reaches
// the matching call in ChatImplement.
void ChatClient::EnterRoom(const std::string& roomId, const std::optional<std::string>& password)
{
    ChatImplement::I().EnterRoom(roomId, password);
}

void ChatClient::LeaveRoom(const std::string& roomId)
{
    ChatImplement::I().LeaveRoom(roomId);
}

} // namespace ZUB::Chat
