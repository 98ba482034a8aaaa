/*
 * Carries out the group room actions of XMPP's multi-user chat by sending presence, iq and message
 * stanzas. Entry, exit, the member list and the title change register their id before they are
 * sent, and the registered callbacks report to InternalChatHandler, except for the title change,
 * which reports nothing. EnterRoom and LeaveRoom are guarded ways in: they check the client and
 * the login, then pass on to EnterMucRoom and LeaveMucRoom. m_EnteredRooms follows the room's
 * answers, not the requests.
 */
#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "sdk/chat/ChatImplement.h"
#include "sdk/chat/InternalChatHandler.h"

// Group rooms: entry, exit, members, subject and roles.

namespace ZUB::Chat {
namespace {

constexpr std::string_view kMuc = "http://jabber.org/protocol/muc";
constexpr std::string_view kMucAdmin = "http://jabber.org/protocol/muc#admin";

const char* RoleName(MucRole role)
{
    switch (role) {
    case MucRole::Moderator:
        return "moderator";
    case MucRole::Participant:
        return "participant";
    case MucRole::Visitor:
        return "visitor";
    default:
        // In the multi-user chat protocol, setting the role "none" removes the occupant from the
        // room, so a value not listed above would act as a kick.
        return "none";
    }
}

} // namespace

void ChatImplement::EnterMucRoom(const std::string& roomID, const std::optional<std::string>& password,
                                 bool autoReEnter)
{
    const std::string id = Xmpp::XmppClient::NewId();
    // Chooses the callback for a first entry or a renewed one. It is captured by copy in both
    // lambdas below, since they run after this method has returned.
    const auto report = [autoReEnter](const std::string& room, bool success, const std::string& text) {
        if (autoReEnter) {
            InternalChatHandler::I().OnReEnterMucRoom(room, success, text);
        } else {
            InternalChatHandler::I().OnEnterMucRoom(room, success, text);
        }
    };
    Register(
        id, CallbackName::OnEnterMucRoom, roomID,
        [this, report](const Xmpp::Element& presence) {
            const bool success = presence.Attribute("type") != "error";
            if (success) {
                // Entered under the bare room id, because the presence comes from an address of
                // the form room/nickname. LeaveMucRoom erases by the same form.
                m_EnteredRooms.insert(GetBareID(presence.Attribute("from")));
            }
            // A refusal says why: in its own words, or else by the name of its condition, where an empty text
            // would tell the game nothing of why it may not enter.
            report(GetBareID(presence.Attribute("from")), success, success ? "" : RefusalText(presence.Child("error")));
        },
        [report, room = GetBareID(roomID)](const std::string& reason) { report(room, false, reason); });
    // Noted before the room has answered, and an entry that already exists is kept. A renewed
    // entry does not touch the table.
    if (!autoReEnter && !roomPasswords.contains(roomID)) {
        roomPasswords[roomID] = password;
    }
    Xmpp::Element presence("presence", "jabber:client");
    // A room is entered by sending presence to "room/nickname"; the part after the slash is the
    // name others will see.
    presence.SetAttribute("to", GetBareID(roomID) + "/" + GetSelfNickNameInMucRoom()).SetAttribute("id", id);
    Xmpp::Element& x = presence.Add("x", std::string(kMuc));
    // No value means that no password element is sent. An empty string is a value and is sent.
    if (password) {
        x.AddText("password", *password);
    }
    // Asks the room for zero characters of past talk, so that entering does not bring a batch of
    // old messages.
    x.Add("history").SetAttribute("maxchars", "0");
    SendRequest(id, std::move(presence));
}

void ChatImplement::LeaveMucRoom(const std::string& roomID)
{
    const std::string id = Xmpp::XmppClient::NewId();
    // The room refuses the exit of one who is not in it, or a room that is not there, as it refuses an entry.
    Register(
        id, CallbackName::OnLeaveMucRoom, roomID,
        [this](const Xmpp::Element& presence) {
            const bool success = presence.Attribute("type") != "error";
            if (success) {
                // Done on the room's word alone: after a refusal or without an answer, the room
                // still counts as entered.
                m_EnteredRooms.erase(GetBareID(presence.Attribute("from")));
            }
            InternalChatHandler::I().OnLeaveMucRoom(GetBareID(presence.Attribute("from")), success,
                                                    success ? "" : RefusalText(presence.Child("error")));
        },
        [room = GetBareID(roomID)](const std::string& reason) {
            InternalChatHandler::I().OnLeaveMucRoom(room, false, reason);
        });
    Xmpp::Element presence("presence", "jabber:client");
    // Leaving is presence of type "unavailable", sent to the same room/nickname address that was
    // used to enter.
    presence.SetAttribute("type", "unavailable")
        .SetAttribute("to", GetBareID(roomID) + "/" + GetSelfNickNameInMucRoom())
        .SetAttribute("id", id);
    SendRequest(id, std::move(presence));
}

void ChatImplement::GetMucRoomMember(const std::string& roomID)
{
    const std::string id = Xmpp::XmppClient::NewId();
    Register(
        id, CallbackName::OnGetMucRoomMember, roomID,
        [](const Xmpp::Element& iq) {
            const std::string room = iq.Attribute("from");
            if (iq.Attribute("type") == "error") {
                // Gives the name of the error's condition, unlike entry and exit, which use
                // RefusalText.
                InternalChatHandler::I().OnGetMucRoomMember(room, {}, false, ConditionName(iq.Child("error")));
                return;
            }
            std::vector<MucRoomMemberInfo> members;
            if (const Xmpp::Element* query = iq.Child("query", kMucAdmin)) {
                for (const Xmpp::Element& item : query->Children) {
                    if (item.Name == "item") {
                        // Affiliation and role are put in lower case, so readers can compare them
                        // with fixed words such as "member".
                        members.push_back({.jid = item.Attribute("jid"),
                                           .nickname = item.Attribute("nick"),
                                           .affiliation = ToLower(item.Attribute("affiliation")),
                                           .role = ToLower(item.Attribute("role"))});
                    }
                }
            }
            InternalChatHandler::I().OnGetMucRoomMember(room, members, true, "");
        },
        [roomID](const std::string& reason) {
            InternalChatHandler::I().OnGetMucRoomMember(roomID, {}, false, reason);
        });
    Xmpp::Element iq("iq", "jabber:client");
    iq.SetAttribute("type", "get").SetAttribute("to", roomID).SetAttribute("id", id);
    // Asks for the affiliation "member" alone. Owners and admins are separate lists in this
    // protocol and are not requested here.
    iq.Add("query", std::string(kMucAdmin)).Add("item").SetAttribute("affiliation", "member");
    SendRequest(id, std::move(iq));
}

void ChatImplement::ChangeMucRoomTitle(const std::string& roomID, const std::string& title)
{
    // Nothing is reported either way; the request only waits for its answer, or its end.
    const std::string id = Xmpp::XmppClient::NewId();
    Register(id, CallbackName::OnChangeMucRoomTitle, roomID, [](const Xmpp::Element&) {}, [](const std::string&) {});
    Xmpp::Element message("message", "jabber:client");
    message.SetAttribute("type", "groupchat").SetAttribute("to", roomID).SetAttribute("id", id);
    // A groupchat message with a subject and no body is how a room's title is changed.
    message.AddText("subject", title);
    SendRequest(id, std::move(message));
}

void ChatImplement::ChangeRoleOfMucRoomMember(const std::string& roomID, const std::string& memberNickName,
                                              MucRole role)
{
    Xmpp::Element iq("iq", "jabber:client");
    // The id is not registered and the stanza goes out by Send, so no callback here learns whether
    // the room agreed.
    iq.SetAttribute("type", "set").SetAttribute("to", roomID).SetAttribute("id", Xmpp::XmppClient::NewId());
    iq.Add("query", std::string(kMucAdmin))
        .Add("item")
        .SetAttribute("nick", memberNickName)
        .SetAttribute("role", RoleName(role));
    Send(iq);
}

void ChatImplement::OnUpdateRoomTitle(const std::string& roomId, const std::string& title)
{
    roomTitles[roomId] = title;
}

void ChatImplement::EnterRoom(const std::string& roomId, const std::optional<std::string>& password)
{
    // Without a client or a login the call ends with a log line; the handler is not told, so a
    // caller cannot wait for a callback.
    if (!m_Client || !InternalChatHandler::I().isLogin) {
        LogInfo("聊天客没有登录");
        return;
    }
    EnterMucRoom(roomId, password, false);
}

void ChatImplement::LeaveRoom(const std::string& roomId)
{
    if (!m_Client || !InternalChatHandler::I().isLogin) {
        LogInfo("聊天客没有登录");
        return;
    }
    if (sessionList.contains(roomId)) {
        // The session goes before the exit is even sent, so it is gone whatever the room answers.
        DeleteSession({roomId});
    }
    LeaveMucRoom(roomId);
}

} // namespace ZUB::Chat
