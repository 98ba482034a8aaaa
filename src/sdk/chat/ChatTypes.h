#pragma once

#include "base/containers/OrderedMap.h"
#include "base/json/Json.h"
#include "base/object/Ptr.h"
#include "base/text/EnumNames.h"
#include "base/time/DateTime.h"
#include "sdk/Fwd.h"
#include "sdk/mail/MailData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records that the chat client exchanges with the game and with the mail service, and the payload: the JSON
// document that every chat message carries as its body.
namespace ZUB::Chat {

enum class MsgType : int32_t
{
    Invalid = 0,
    PeerToPeer = 1,
    PeerToGroup = 2,
    Error = 3,
};
ENUM_NAMES(MsgType, Invalid, PeerToPeer, PeerToGroup, Error)

enum class PayloadType : int32_t
{
    TextType = 0,
    ImageType = 1,
    AudioType = 2,
    VideoType = 3,
    UserdefinedType = 4,
    MailType = 5,
    ChatType = 6,
};

enum class MsgBodyType : int32_t
{
    Invalid = -1,
    Text = 0,
    Audio = 1,
    Picture = 2,
    Video = 3,
};

using Translations = OrderedMap<std::string, std::string>;

/// The base of every payload value: the kind, as text and as a member.
class PayloadValueBase : public Object
{
public:
    std::string payloadTypeInString;
    PayloadType payloadTypeInEnum = PayloadType::TextType;
};

class TextPayloadVal : public PayloadValueBase
{
public:
    std::string content;
    std::string sourceLanguage;
    std::optional<Translations> contentTranslated;
};

class ImagePayloadVal : public PayloadValueBase
{
public:
    std::string mediaUrl;
    std::string title;
    std::optional<Translations> titleTranslated;
};

class AudioPayloadVal : public PayloadValueBase
{
public:
    std::string mediaUrl;
    std::optional<Translations> mediaUrlTranslated;
    std::string content;
    std::optional<Translations> contentTranslated;
};

class VideoPayloadVal : public PayloadValueBase
{
public:
    std::string mediaUrl;
};

/// The part of a user-defined payload that carries text a player wrote.
class NeedFilterContent : public Object
{
public:
    std::string content;
    std::optional<Translations> contentTranslated;
};

class UserDefinedPayloadVal : public PayloadValueBase
{
public:
    std::string data;
    Ptr<NeedFilterContent> needFilterContent;
};

/// The value of a mail announcement, which only the server creates.
class MailAnnouncePayloadValue : public PayloadValueBase
{
public:
    std::string message_type;
    std::string message_id;
    std::string game_id;
    std::string present_mail_group_jid;
    std::string leave_mail_group_jid;
    std::string need_copy_mail_group_region_id;
    int32_t need_copy_mail_group_type = 0;
    int64_t need_copy_mail_group_id = 0;
    std::optional<std::vector<LostMail>> lost_mails;
    std::optional<std::vector<LostMail>> new_mails;
    std::optional<std::vector<MailStatusChangeNotification>> status_change_mails;
};

/// A plain record for the game's use; nothing in the chat client reads or writes it.
class NotifyClientInformation : public PayloadValueBase
{
public:
    std::string NotifyType;
    std::string MucRoomId;
};

struct MailAnnounceMessageType
{
    static constexpr const char* MESSAGE_TYPE_MAIL_GROUP_MEMBER_ADD = "MailGroupMemberAdd";
    static constexpr const char* MESSAGE_TYPE_MAIL_GROUP_MEMBER_LEAVE = "MailGroupMemberLeave";
    static constexpr const char* MESSAGE_TYPE_MAIL_NEW_MAIL_TO_USER = "NewMailToUser";
    static constexpr const char* MESSAGE_TYPE_MAIL_NEW_MAIL_TO_GROUP = "NewMailToGroup";
    static constexpr const char* MESSAGE_TYPE_MAIL_STATUS_CHANGE = "MailStatusChange";
};

struct ChatNotifyType
{
    static constexpr const char* NOTIFY_TYPE_CHAT_ATTEND_MUC = "attend_muc";
    static constexpr const char* NOTIFY_TYPE_CHAT_LEAVE_MUC = "leave_muc";
};

/// The body of a chat message. Only the value field of its kind is filled.
class Payload : public Object
{
public:
    std::string payloadTypeInString;
    PayloadType payloadTypeInEnum = PayloadType::TextType;
    /// The game's own text, which travels with the message untouched.
    std::string meta;
    Ptr<TextPayloadVal> textPayloadValue;
    Ptr<ImagePayloadVal> imagePayloadValue;
    Ptr<AudioPayloadVal> audioPayloadValue;
    Ptr<VideoPayloadVal> videoPayloadValue;
    Ptr<UserDefinedPayloadVal> userDefinedPayloadValue;
    Ptr<MailAnnouncePayloadValue> mailAnnouncePayloadValue;
    std::string source = "player";

    /// The compact JSON of the message body, with every key in its order and missing values as null.
    std::string ToJson() const;
    /// Appends the same text to `json`; with `isXmlText`, as the character data of an element, written as
    /// `Xmpp::AppendEscaped` would write it.
    void AppendJson(std::string& json, bool isXmlText = false) const;
    /// The same document as a value.
    Json ToJsonValue() const;
    /// None when the text is no JSON object; unknown keys are ignored and missing ones keep their defaults.
    static Ptr<Payload> FromJson(std::string_view text);
};

/// One chat message as the game sees it. A value.
struct ChatMessage
{
    std::string id;
    std::string from;
    std::string to;
    std::string dbid;
    /// The thread of the message that this one refers to; absent when it refers to none.
    std::optional<std::string> tid;
    Ptr<Payload> payload;
    Ptr<Payload> referPayload;
    MsgType messageType = MsgType::Invalid;
    /// Ticks: 100-nanosecond units since 0001-01-01 00:00 UTC; -1 on a message found invalid.
    int64_t timeStamp = 0;
    std::string historyId;
    std::string messageSubType;

    /// Whether the server's system sender wrote it (exact comparison).
    bool isSystem() const;
    std::string ToString() const;
};

/// The pinned notice of a conversation.
class StickyAnnounceMsg : public Object
{
public:
    std::string From;
    std::string To;
    Ptr<Payload> AnnounceInfo;

    std::string ToString() const;
};

struct MucRoomMemberInfo
{
    std::string jid;
    std::string nickname;
    std::string affiliation;
    std::string role;
};

/// A date-time for the game's own use.
class TimeStampWrapper : public Object
{
public:
    explicit TimeStampWrapper(DateTime timeStamp) : m_TimeStamp(timeStamp) {}
    DateTime TimeStamp() const { return m_TimeStamp; }
    std::string ToString() const { return m_TimeStamp.ToString(); }

private:
    DateTime m_TimeStamp;
};

/// One entry of the server's list of private sessions.
class ChatSession : public Object
{
public:
    explicit ChatSession(std::string jid) : Jid(std::move(jid)) {}
    std::string Jid;
};

} // namespace ZUB::Chat
