#pragma once

#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/PayloadHelper.h"

namespace ZUB::Chat {

/// The chat as the game and the other services see it. It holds nothing of its own: each call goes to the chat
/// engine, and every report comes back through the handler given here, on the main thread. The contact and session
/// requests answer as tasks.
///
/// The host logs in after the character's log-in and calls `Update` once per frame, which hands on what arrived.
/// Main thread.
class ChatClient
{
public:
    ChatClient(Ref<IChatClientHandler> handler, std::string savePath, bool enableChatInternalLog, bool autoReconnect,
               int heartbeat, bool longterm);

    void Login(const std::string& userID, const std::string& password, const std::string& serverUrl, int serverPort,
               int logintime);
    /// Logs in as the SDK's current character, at the chat server that the name service gives.
    void Login(int loginTime);
    void ReConnect();
    void Update();
    void OnApplicationPause(bool focus);
    void SetSessionCacheEnable(bool enable);
    bool IsOnline() const;
    void Disconnect();
    void QuitChat();

    Task<Reply<std::vector<std::string>>> GetBlackedUsersAsync();
    Task<Reply<std::vector<std::string>>> AddBlackUsersAsync(std::vector<std::string> users);
    Task<Reply<std::vector<std::string>>> DeleteBlackUsersAsync(std::vector<std::string> users);
    Task<Reply<std::string>> CleanBlackUsersAsync();
    Task<Reply<std::vector<std::string>>> GetFriendsAsync();
    Task<Reply<std::vector<std::string>>> AddFriendsAsync(std::vector<std::string> users);
    Task<Reply<std::vector<std::string>>> DeleteFriendsAsync(std::vector<std::string> users);
    Task<Reply<std::string>> CleanFriendsAsync();
    Task<Reply<std::vector<Ptr<ChatSession>>>> GetSessionsListAsync();
    Task<Reply<std::vector<std::string>>> DeleteSessionAsync(std::vector<std::string> users);

    std::string SendMessage(const std::string& to, MsgType messageType, const Ptr<PayloadValueBase>& payloadValue,
                            const std::string& meta, const std::optional<ChatMessage>& referMsg = std::nullopt,
                            const std::string& msgSubType = "");
    /// A password, even an empty one, is sent with the entry; none sends no password element.
    void EnterMucRoom(const std::string& roomID, const std::optional<std::string>& password);
    void LeaveMucRoom(const std::string& roomID);
    void GetMucRoomMember(const std::string& roomID);
    void GetHistoryMessageByTimeStamp(const std::string& with, const DateTime& timeStamp, bool afterTimeStamp,
                                      int count);
    void GetReferenceMessage(const std::string& ownId, const std::string& with, const std::string& dbid, int offset,
                             int count);
    void GetStickyAnnouncementMessage(const std::string& with);
    void GetStrangerSwitch();
    void SetStrangerSwitch(bool isOn);

    const SessionTable& GetSessionList() const;
    SessionTable GetPrivateSessionList() const;
    SessionTable GetGroupSessionList() const;
    void UpdateMetaInSessionInfo(const OrderedMap<std::string, std::string>& sessionsToUpdate);
    void ClearLatestMessageInSession(const std::vector<std::string>& sessionIDs);
    void DeleteSession(const std::vector<std::string>& sessionIDs);
    ChatMessage CreateChatMessage(const std::string& messageID, const std::string& from, const std::string& to,
                                  Ptr<Payload> payload, MsgType messageType, int64_t timeStamp,
                                  const std::string& historyId, std::optional<std::string> tid,
                                  Ptr<Payload> referPayload) const;

    static Ptr<Payload> CreatePayload(const Ptr<PayloadValueBase>& payloadValue, const std::string& meta)
    {
        return PayloadHelper::CreatePayload(payloadValue, meta);
    }
    static Ptr<TextPayloadVal> CreateTextPayloadValue(const std::string& content,
                                                      std::optional<Translations> contentTranslated)
    {
        return PayloadHelper::CreateTextPayloadValue(content, std::move(contentTranslated));
    }
    static Ptr<TextPayloadVal> CreateTextPayloadValue(const std::string& content, const std::string& sourceLanguage,
                                                      std::optional<Translations> contentTranslated)
    {
        return PayloadHelper::CreateTextPayloadValue(content, sourceLanguage, std::move(contentTranslated));
    }
    static Ptr<ImagePayloadVal> CreateImagePayloadValue(const std::string& mediaUrl, const std::string& title,
                                                        std::optional<Translations> titleTranslated)
    {
        return PayloadHelper::CreateImagePayloadValue(mediaUrl, title, std::move(titleTranslated));
    }
    static Ptr<AudioPayloadVal> CreateAudioPayloadValue(const std::string& mediaUrl,
                                                        std::optional<Translations> mediaUrlTranslated,
                                                        const std::string& content,
                                                        std::optional<Translations> contentTranslated)
    {
        return PayloadHelper::CreateAudioPayloadValue(mediaUrl, std::move(mediaUrlTranslated), content,
                                                      std::move(contentTranslated));
    }
    static Ptr<VideoPayloadVal> CreateVideoPayloadValue(const std::string& mediaUrl)
    {
        return PayloadHelper::CreateVideoPayloadValue(mediaUrl);
    }
    static Ptr<UserDefinedPayloadVal> CreateUserDefinedPayloadValue(const std::string& data,
                                                                    Ptr<NeedFilterContent> needFilterContent)
    {
        return PayloadHelper::CreateUserDefinedPayloadValue(data, std::move(needFilterContent));
    }

    void ActiveBlackList();
    void GetBlackList();
    void SetBlackList(const std::string& clientID, const std::vector<std::string>& characterIDList);

    /// Enters a room, if the chat is logged in; the mail service calls it without a client of its own.
    static void EnterRoom(const std::string& roomId, const std::optional<std::string>& password);
    static void LeaveRoom(const std::string& roomId);
};

} // namespace ZUB::Chat
