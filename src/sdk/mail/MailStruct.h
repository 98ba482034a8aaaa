#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The values from which the game composes a mail to send. `MailStruct::ToJson` is the payload that the mail server
// takes.

namespace ZUB {

struct MailUserInfo
{
    int32_t userID = 0;
    int32_t userType = 0;
    std::string gameID;
    /// Not sent.
    std::string serverID;
    std::string toUserName;
    std::string BIUserID;
    std::string NotifyAddress;
};

struct MailHeader
{
    std::string From;
    std::string To;
    std::string Subject;
};

/// The base of a mail to send; not the base of a received mail, which is `MailData::MailBase`.
struct MailBase
{
    MailHeader Header;
    int32_t Mid = 0;
    int32_t Flags = 0;
    int32_t Type = 0;
    int32_t BoxID = 0;
    /// Null in the payload when there is none.
    std::optional<std::string> GroupID;
    int32_t Relation = 0;
    int32_t CreateTime = 0;
};

struct MailInfo
{
    MailBase Base;
    std::string Title;
    std::string Body;
    std::string Attachments;
    std::string ExtensionData;
    int32_t Expire = 0;
    std::string NlpMessage;
};

struct MailStruct
{
    std::vector<MailUserInfo> receivrInfoList;
    MailInfo mailInfo;
    MailUserInfo senderInfo;

    /// {"receivers", "mail", "sender"}, the keys in the order that the server documents.
    Json ToJson() const;
};

} // namespace ZUB
