/*
 * Receives the engine's reports and relays each to the game's handler through `Forward`; log-in,
 * disconnection and room changes then also go out through `Fire` as named hub events. The one
 * piece of state changed here is `isLogin`, which is updated before anything is passed on. Both
 * ways out run inside `Guarded`, the handler first and the hub second. With no handler set, the
 * events still go out.
 */
#include "sdk/chat/InternalChatHandler.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "sdk/hub/V3SDKManager.h"

namespace ZUB::Chat {
namespace {

// The empty default for `args` serves events without data, such as a disconnection; the others
// pass a list whose order their listeners depend on.
void Fire(const char* name, EventArgs args = {})
{
    // The lambda captures by reference, which holds only as long as `Guarded` runs it before
    // returning; a deferred run would find `name` and `args` gone.
    Guarded([&] { V3SDKManager::Instance().FireEvent(name, args); });
}

} // namespace

InternalChatHandler& InternalChatHandler::I()
{
    return Immortal<InternalChatHandler>();
}

// The method pointer names the interface's member, but the call through `->*` is dispatched
// virtually and so reaches the game's override. Arguments are taken as const references, so
// message lists are not copied on the way into this function.
template <class Method, class... Args>
void InternalChatHandler::Forward(Method method, const Args&... args)
{
    // An empty reference makes the whole call do nothing, so the methods below need no test of
    // their own.
    if (m_External) {
        // The game's handler may throw; that is its own fault and must not stop the chat.
        Guarded([&] { (m_External.Get()->*method)(args...); });
    }
}

void InternalChatHandler::OnLogin(bool success, const std::string& message)
{
    // Set first, so that a handler or listener that reads `isLogin` during its call already sees
    // the new state.
    isLogin = success;
    Forward(&IChatClientHandler::OnLogin, success, message);
    Fire(ChatHandlerOnLogin, {success, message});
}

void InternalChatHandler::OnReLogin(bool success, const std::string& message)
{
    // A failed re-log-in clears the flag too: if `isLogin` was true, a report with `success` false
    // leaves it false.
    isLogin = success;
    Forward(&IChatClientHandler::OnReLogin, success, message);
    Fire(ChatHandlerOnReLogin, {success, message});
}

void InternalChatHandler::OnDisconnect()
{
    isLogin = false;
    Forward(&IChatClientHandler::OnDisconnect);
    Fire(ChatHandlerOnDisconnect);
}

// Message reports stop at the game's handler: with none set, they have no effect here, as no hub
// event follows.
void InternalChatHandler::OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnSendMessageFailed, message, errorMsg);
}

void InternalChatHandler::OnSendMessageComplete(const ChatMessage& message)
{
    Forward(&IChatClientHandler::OnSendMessageComplete, message);
}

void InternalChatHandler::OnReceiveMessage(const ChatMessage& message)
{
    Forward(&IChatClientHandler::OnReceiveMessage, message);
}

void InternalChatHandler::OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnEnterMucRoom, roomID, success, errorMsg);
    // The room comes first, then the flag and the text, while log-in events start with the flag.
    // Entering "r1" with success and the text "ok" gives "r1", true, "ok" in that order.
    Fire(ChatHandlerOnEnterMucRoom, {roomID, success, errorMsg});
}

void InternalChatHandler::OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnReEnterMucRoom, roomID, success, errorMsg);
    Fire(ChatHandlerOnReEnterMucRoom, {roomID, success, errorMsg});
}

void InternalChatHandler::OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnLeaveMucRoom, roomID, success, errorMsg);
    Fire(ChatHandlerOnLeaveMucRoom, {roomID, success, errorMsg});
}

void InternalChatHandler::OnGetMucRoomMember(const std::string& roomID,
                                             const std::vector<MucRoomMemberInfo>& memberInfo, bool success,
                                             const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnGetMucRoomMember, roomID, memberInfo, success, errorMsg);
}

void InternalChatHandler::OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList,
                                           bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnHistoryMessage, with, messageList, success, errorMsg);
}

void InternalChatHandler::OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList,
                                             bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnReferenceMessage, with, messageList, success, errorMsg);
}

void InternalChatHandler::OnStickyAnnouncementMessage(const std::string& with,
                                                      const std::vector<Ptr<StickyAnnounceMsg>>& messageList,
                                                      bool success, const std::string& errorMsg)
{
    Forward(&IChatClientHandler::OnStickyAnnouncementMessage, with, messageList, success, errorMsg);
}

void InternalChatHandler::OnSessionUpdate(const std::vector<std::string>& sessionIDs)
{
    Forward(&IChatClientHandler::OnSessionUpdate, sessionIDs);
}

void InternalChatHandler::OnSessionListUpdate()
{
    Forward(&IChatClientHandler::OnSessionListUpdate);
}

void InternalChatHandler::OnSessionListInit(bool success, const std::string& message)
{
    Forward(&IChatClientHandler::OnSessionListInit, success, message);
}

// The pointer is passed on as it is, null included, without a look at the element.
void InternalChatHandler::OnSendMessageFailedWithError(const ChatMessage& message, StanzaError error)
{
    Forward(&IChatClientHandler::OnSendMessageFailedWithError, message, error);
}

void InternalChatHandler::OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                                      StanzaError error)
{
    Forward(&IChatClientHandler::OnSendMessageFailedWithMute, message, errorMessage, error);
}

void InternalChatHandler::OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message)
{
    Forward(&IChatClientHandler::OnActiveBlackList, hasBlackList, activedBlackList, message);
}

void InternalChatHandler::OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                                 const std::string& message)
{
    Forward(&IChatClientHandler::OnGetBlackListCallBack, hasBlackList, characterList, message);
}

void InternalChatHandler::OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                                 const std::string& message)
{
    Forward(&IChatClientHandler::OnSetBlackListCallBack, success, characterList, message);
}

void InternalChatHandler::OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message)
{
    Forward(&IChatClientHandler::OnGetStrangerSwitchCallBack, success, isOn, message);
}

void InternalChatHandler::OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message)
{
    Forward(&IChatClientHandler::OnSetStrangerSwitchCallBack, success, isOn, message);
}

} // namespace ZUB::Chat
