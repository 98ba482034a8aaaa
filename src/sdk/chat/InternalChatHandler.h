/*
 * Declares a relay that the chat engine can report to as if it were the game's handler, because
 * both implement the same interface. A report enters through an override, may change `isLogin`,
 * goes through the private `Forward` to the handler given to `SetExternal`, and in some cases ends
 * as a hub event under one of the names below. The handler is looked up anew for each report, so
 * it can be set or replaced between reports.
 */
#pragma once

#include "sdk/chat/IChatClientHandler.h"

namespace ZUB::Chat {

/// Stands between the chat engine and the game's handler: it passes every report on, keeps whether the user is
/// logged in, and announces log-in, re-log-in, disconnection and room entry and exit as named events of the SDK hub,
/// for services that are not the game's handler. Main thread.
class InternalChatHandler final : public IChatClientHandler
{
public:
    // These strings are the event names given to the hub, so changing a text here renames the
    // event for its listeners too.
    static constexpr const char* ChatHandlerOnLogin = "ChatHandlerOnLogin";
    static constexpr const char* ChatHandlerOnReLogin = "ChatHandlerOnReLogin";
    static constexpr const char* ChatHandlerOnEnterMucRoom = "ChatHandlerOnEnterMucRoom";
    static constexpr const char* ChatHandlerOnLeaveMucRoom = "ChatHandlerOnLeaveMucRoom";
    static constexpr const char* ChatHandlerOnReEnterMucRoom = "ChatHandlerOnReEnterMucRoom";
    static constexpr const char* ChatHandlerOnDisconnect = "ChatHandlerOnDisconnect";

    // Another object of this class can be built, but it would have its own `isLogin` and its own
    // handler; code that wants the shared ones goes through this call.
    static InternalChatHandler& I();

    /// The game's handler; it is skipped once its object is gone.
    void SetExternal(Ref<IChatClientHandler> handler) { m_External = std::move(handler); }

    // False until a log-in or re-log-in report succeeds, and false again after a failed one or a
    // disconnection. It is a plain `bool` without a lock, so reads belong on the thread that
    // delivers the reports.
    bool isLogin = false;

    void OnLogin(bool success, const std::string& message) override;
    void OnReLogin(bool success, const std::string& message) override;
    void OnDisconnect() override;
    void OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg) override;
    void OnSendMessageComplete(const ChatMessage& message) override;
    void OnReceiveMessage(const ChatMessage& message) override;
    void OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) override;
    void OnGetMucRoomMember(const std::string& roomID, const std::vector<MucRoomMemberInfo>& memberInfo, bool success,
                            const std::string& errorMsg) override;
    void OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                          const std::string& errorMsg) override;
    void OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                            const std::string& errorMsg) override;
    void OnStickyAnnouncementMessage(const std::string& with, const std::vector<Ptr<StickyAnnounceMsg>>& messageList,
                                     bool success, const std::string& errorMsg) override;
    void OnSessionUpdate(const std::vector<std::string>& sessionIDs) override;
    void OnSessionListUpdate() override;
    void OnSessionListInit(bool success, const std::string& message) override;
    void OnSendMessageFailedWithError(const ChatMessage& message, StanzaError error) override;
    void OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                     StanzaError error) override;
    void OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) override;
    void OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                const std::string& message) override;
    void OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                const std::string& message) override;
    void OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override;
    void OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) override;

private:
    // Declared here but defined in the source file, which is enough because it is private and
    // called only from there.
    template <class Method, class... Args>
    void Forward(Method method, const Args&... args);

    // Does not keep the handler alive, so the game has to own it for as long as it wants reports.
    // Pointing it at this same object would make `Forward` re-enter the override that called it,
    // without end.
    Ref<IChatClientHandler> m_External;
};

} // namespace ZUB::Chat
