/*
 * Declares the callbacks by which the chat engine reports log-in results, message outcomes, room
 * changes, archive pages and switch states, as pure virtual methods that an implementation has to
 * supply. Nothing is returned, so an implementation can react to a report but not veto it. Success
 * and failure of a request mostly arrive through the same method, told apart by a flag with a text
 * beside it. Data comes as const references and the stanza error as a bare pointer, so an
 * implementation that needs it after the call should take a copy.
 */
#pragma once

#include "sdk/chat/ChatTypes.h"
#include "sdk/chat/xmpp/XmlElement.h"

namespace ZUB::Chat {

/// The stanza error that came with a failed message: the error element, or none.
using StanzaError = const Xmpp::Element*;

/// What the chat client tells the game. The game implements it and hands it to `ChatClient`; every call comes on the
/// main thread.
class IChatClientHandler
{
public:
    // Virtual, so that deleting an implementation through this interface runs the implementation's
    // own destructor.
    virtual ~IChatClientHandler() = default;

    virtual void OnLogin(bool success, const std::string& message) = 0;
    virtual void OnReLogin(bool success, const std::string& message) = 0;
    virtual void OnDisconnect() = 0;
    virtual void OnSendMessageFailed(const ChatMessage& message, const std::string& errorMsg) = 0;
    virtual void OnSendMessageComplete(const ChatMessage& message) = 0;
    virtual void OnReceiveMessage(const ChatMessage& message) = 0;
    virtual void OnEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnReEnterMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnLeaveMucRoom(const std::string& roomID, bool success, const std::string& errorMsg) = 0;
    virtual void OnGetMucRoomMember(const std::string& roomID, const std::vector<MucRoomMemberInfo>& memberInfo,
                                    bool success, const std::string& errorMsg) = 0;
    virtual void OnHistoryMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                                  const std::string& errorMsg) = 0;
    virtual void OnReferenceMessage(const std::string& with, const std::vector<ChatMessage>& messageList, bool success,
                                    const std::string& errorMsg) = 0;
    virtual void OnStickyAnnouncementMessage(const std::string& with,
                                             const std::vector<Ptr<StickyAnnounceMsg>>& messageList, bool success,
                                             const std::string& errorMsg) = 0;
    virtual void OnSessionUpdate(const std::vector<std::string>& sessionIDs) = 0;
    virtual void OnSessionListUpdate() = 0;
    virtual void OnSessionListInit(bool success, const std::string& message) = 0;
    // The pointer may be null, so an implementation tests it before reading the element.
    virtual void OnSendMessageFailedWithError(const ChatMessage& message, StanzaError error) = 0;
    virtual void OnSendMessageFailedWithMute(const ChatMessage& message, const std::string& errorMessage,
                                             StanzaError error) = 0;
    // Two flags of the same type stand side by side: swapping them still compiles, so
    // implementations and calls have to keep this order.
    virtual void OnActiveBlackList(bool hasBlackList, bool activedBlackList, const std::string& message) = 0;
    virtual void OnGetBlackListCallBack(bool hasBlackList, const std::vector<std::string>& characterList,
                                        const std::string& message) = 0;
    virtual void OnSetBlackListCallBack(bool success, const std::vector<std::string>& characterList,
                                        const std::string& message) = 0;
    virtual void OnGetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) = 0;
    virtual void OnSetStrangerSwitchCallBack(bool success, bool isOn, const std::string& message) = 0;
};

} // namespace ZUB::Chat
