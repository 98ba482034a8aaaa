/*
 * Builds the JSON payload of a mail to send from plain values. ToJson uses UserJson for each
 * receiver and for the sender, so both have the same shape, and it nests the header in the base
 * and the base in the mail. Values go out as they stand: a number left unset is sent as 0 and a
 * text left unset as an empty string.
 */
#include "sdk/mail/MailStruct.h"

namespace ZUB {
namespace {

Json UserJson(const MailUserInfo& user)
{
    return Json::Object({{"id", user.userID},
                         {"type", user.userType},
                         {"gameid", user.gameID},
                         {"to", user.toUserName},
                         {"biuserid", user.BIUserID},
                         {"notify_address", user.NotifyAddress}});
}

} // namespace

Json MailStruct::ToJson() const
{
    // Starts as an array, so a mail without receivers sends an empty list and not null.
    Json receivers = Json::Array();
    for (const MailUserInfo& receiver : receivrInfoList) {
        receivers.Add(UserJson(receiver));
    }
    const MailBase& base = mailInfo.Base;
    const Json head =
        Json::Object({{"from", base.Header.From}, {"to", base.Header.To}, {"subject", base.Header.Subject}});
    // Keys and field names differ in places: Title goes out as "brief", and the id is "mid" here
    // but "nmid" in MailData.
    const Json mail = Json::Object({{"base", Json::Object({{"head", head},
                                                           {"mid", base.Mid},
                                                           {"flags", base.Flags},
                                                           {"type", base.Type},
                                                           {"box_id", base.BoxID},
                                                           {"group_id", base.GroupID ? Json(*base.GroupID) : Json()},
                                                           {"relation_id", base.Relation},
                                                           {"create_time", base.CreateTime}})},
                                    {"brief", mailInfo.Title},
                                    {"body", mailInfo.Body},
                                    {"attr", mailInfo.Attachments},
                                    {"extdata", mailInfo.ExtensionData},
                                    {"expire", mailInfo.Expire},
                                    {"nlp_message", mailInfo.NlpMessage}});
    return Json::Object({{"receivers", receivers}, {"mail", mail}, {"sender", UserJson(senderInfo)}});
}

} // namespace ZUB
