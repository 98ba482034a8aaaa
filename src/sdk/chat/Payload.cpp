#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "base/time/DateTime.h"
#include "core/settings/ClientSettings.h"
#include "sdk/chat/ChatTypes.h"

namespace ZUB::Chat {
namespace {

Json TextOrNull(const std::string& text)
{
    return Json(text);
}

Json TranslationsJson(const std::optional<Translations>& translations)
{
    return translations ? Json::ObjectOf(*translations) : Json();
}

std::optional<Translations> ReadTranslations(const Json& json)
{
    if (!json.IsObject()) {
        return std::nullopt;
    }
    Translations translations;
    for (const auto& [language, text] : json.Members()) {
        translations[language] = text.Text();
    }
    return translations;
}

void WriteKind(Json& json, const PayloadValueBase& value)
{
    json.Set("payloadTypeInString", TextOrNull(value.payloadTypeInString));
    json.Set("payloadTypeInEnum", static_cast<int32_t>(value.payloadTypeInEnum));
}

void ReadKind(const Json& json, PayloadValueBase& value)
{
    value.payloadTypeInString = json.Get("payloadTypeInString").Text();
    value.payloadTypeInEnum = static_cast<PayloadType>(json.Get("payloadTypeInEnum").IntOr(0));
}

template <class Value>
Json ValueJson(const Ptr<Value>& value, Json fields)
{
    if (!value) {
        return {};
    }
    WriteKind(fields, *value);
    return fields;
}

template <class Value, class Fill>
Ptr<Value> ReadValue(const Json& json, Fill fill)
{
    if (!json.IsObject()) {
        return nullptr;
    }
    Ptr<Value> value = New<Value>();
    fill(*value);
    ReadKind(json, *value);
    return value;
}

template <class Record, class Fill>
std::optional<std::vector<Record>> ReadList(const Json& json, Fill fill)
{
    if (!json.IsArray()) {
        return std::nullopt;
    }
    std::vector<Record> records;
    for (const Json& item : json.Items()) {
        records.push_back(fill(item));
    }
    return records;
}

Json MailJson(const Ptr<MailAnnouncePayloadValue>& mail)
{
    if (!mail) {
        return {};
    }
    const auto lostJson = [](const std::optional<std::vector<LostMail>>& mails) -> Json {
        if (!mails) {
            return {};
        }
        Json list = Json::Array();
        for (const LostMail& lost : *mails) {
            list.Add(Json::Object({{"nmid", lost.nmid}, {"box_id", lost.box_id}}));
        }
        return list;
    };
    Json changes;
    if (mail->status_change_mails) {
        changes = Json::Array();
        for (const MailStatusChangeNotification& change : *mail->status_change_mails) {
            changes.Add(Json::Object({{"nmid", change.nmid}, {"flags", change.flags}}));
        }
    }
    return ValueJson(mail, Json::Object({{"message_type", mail->message_type},
                                         {"message_id", mail->message_id},
                                         {"game_id", mail->game_id},
                                         {"present_mail_group_jid", mail->present_mail_group_jid},
                                         {"leave_mail_group_jid", mail->leave_mail_group_jid},
                                         {"need_copy_mail_group_region_id", mail->need_copy_mail_group_region_id},
                                         {"need_copy_mail_group_type", mail->need_copy_mail_group_type},
                                         {"need_copy_mail_group_id", mail->need_copy_mail_group_id},
                                         {"lost_mails", lostJson(mail->lost_mails)},
                                         {"new_mails", lostJson(mail->new_mails)},
                                         {"status_change_mails", changes}}));
}

Ptr<MailAnnouncePayloadValue> ReadMail(const Json& json)
{
    return ReadValue<MailAnnouncePayloadValue>(json, [&](MailAnnouncePayloadValue& mail) {
        const auto readLost = [](const Json& item) {
            return LostMail{.nmid = item.Get("nmid").Int64Or(0), .box_id = item.Get("box_id").Int64Or(0)};
        };
        mail.message_type = json.Get("message_type").Text();
        mail.message_id = json.Get("message_id").Text();
        mail.game_id = json.Get("game_id").Text();
        mail.present_mail_group_jid = json.Get("present_mail_group_jid").Text();
        mail.leave_mail_group_jid = json.Get("leave_mail_group_jid").Text();
        mail.need_copy_mail_group_region_id = json.Get("need_copy_mail_group_region_id").Text();
        mail.need_copy_mail_group_type = json.Get("need_copy_mail_group_type").IntOr(0);
        mail.need_copy_mail_group_id = json.Get("need_copy_mail_group_id").Int64Or(0);
        mail.lost_mails = ReadList<LostMail>(json.Get("lost_mails"), readLost);
        mail.new_mails = ReadList<LostMail>(json.Get("new_mails"), readLost);
        mail.status_change_mails =
            ReadList<MailStatusChangeNotification>(json.Get("status_change_mails"), [](const Json& item) {
                return MailStatusChangeNotification{.nmid = item.Get("nmid").Int64Or(0),
                                                    .flags = item.Get("flags").IntOr(0)};
            });
    });
}

Json FilterJson(const Ptr<NeedFilterContent>& filter)
{
    if (!filter) {
        return {};
    }
    return Json::Object(
        {{"content", filter->content}, {"contentTranslated", TranslationsJson(filter->contentTranslated)}});
}

Ptr<NeedFilterContent> ReadFilter(const Json& json)
{
    if (!json.IsObject()) {
        return nullptr;
    }
    Ptr<NeedFilterContent> filter = New<NeedFilterContent>();
    filter->content = json.Get("content").Text();
    filter->contentTranslated = ReadTranslations(json.Get("contentTranslated"));
    return filter;
}

} // namespace

std::string Payload::ToJson() const
{
    return ToJsonValue().Dump();
}

Json Payload::ToJsonValue() const
{
    const Ptr<TextPayloadVal>& text = textPayloadValue;
    const Ptr<ImagePayloadVal>& image = imagePayloadValue;
    const Ptr<AudioPayloadVal>& audio = audioPayloadValue;
    const Ptr<VideoPayloadVal>& video = videoPayloadValue;
    const Ptr<UserDefinedPayloadVal>& defined = userDefinedPayloadValue;
    Json document = Json::Object({
        {"payloadTypeInString", payloadTypeInString},
        {"payloadTypeInEnum", static_cast<int32_t>(payloadTypeInEnum)},
        {"meta", meta},
        {"textPayloadValue",
         text ? ValueJson(text, Json::Object({{"content", text->content},
                                              {"sourceLanguage", text->sourceLanguage},
                                              {"contentTranslated", TranslationsJson(text->contentTranslated)}}))
              : Json()},
        {"imagePayloadValue",
         image ? ValueJson(image, Json::Object({{"mediaUrl", image->mediaUrl},
                                                {"title", image->title},
                                                {"titleTranslated", TranslationsJson(image->titleTranslated)}}))
               : Json()},
        {"audioPayloadValue",
         audio ? ValueJson(audio, Json::Object({{"mediaUrl", audio->mediaUrl},
                                                {"mediaUrlTranslated", TranslationsJson(audio->mediaUrlTranslated)},
                                                {"content", audio->content},
                                                {"contentTranslated", TranslationsJson(audio->contentTranslated)}}))
               : Json()},
        {"videoPayloadValue", video ? ValueJson(video, Json::Object({{"mediaUrl", video->mediaUrl}})) : Json()},
        {"userDefinedPayloadValue",
         defined ? ValueJson(defined, Json::Object({{"data", defined->data},
                                                    {"needFilterContent", FilterJson(defined->needFilterContent)}}))
                 : Json()},
        {"mailAnnouncePayloadValue", MailJson(mailAnnouncePayloadValue)},
        {"source", source},
    });
    return document;
}

Ptr<Payload> Payload::FromJson(std::string_view text)
{
    const std::optional<Json> parsed = Json::TryParse(text);
    if (!parsed || !parsed->IsObject()) {
        return nullptr;
    }
    const Json& json = *parsed;
    Ptr<Payload> payload = New<Payload>();
    payload->payloadTypeInString = json.Get("payloadTypeInString").Text();
    payload->payloadTypeInEnum = static_cast<PayloadType>(json.Get("payloadTypeInEnum").IntOr(0));
    payload->meta = json.Get("meta").Text();
    const Json& textJson = json.Get("textPayloadValue");
    payload->textPayloadValue = ReadValue<TextPayloadVal>(textJson, [&](TextPayloadVal& value) {
        value.content = textJson.Get("content").Text();
        value.sourceLanguage = textJson.Get("sourceLanguage").Text();
        value.contentTranslated = ReadTranslations(textJson.Get("contentTranslated"));
    });
    const Json& imageJson = json.Get("imagePayloadValue");
    payload->imagePayloadValue = ReadValue<ImagePayloadVal>(imageJson, [&](ImagePayloadVal& value) {
        value.mediaUrl = imageJson.Get("mediaUrl").Text();
        value.title = imageJson.Get("title").Text();
        value.titleTranslated = ReadTranslations(imageJson.Get("titleTranslated"));
    });
    const Json& audioJson = json.Get("audioPayloadValue");
    payload->audioPayloadValue = ReadValue<AudioPayloadVal>(audioJson, [&](AudioPayloadVal& value) {
        value.mediaUrl = audioJson.Get("mediaUrl").Text();
        value.mediaUrlTranslated = ReadTranslations(audioJson.Get("mediaUrlTranslated"));
        value.content = audioJson.Get("content").Text();
        value.contentTranslated = ReadTranslations(audioJson.Get("contentTranslated"));
    });
    const Json& videoJson = json.Get("videoPayloadValue");
    payload->videoPayloadValue = ReadValue<VideoPayloadVal>(
        videoJson, [&](VideoPayloadVal& value) { value.mediaUrl = videoJson.Get("mediaUrl").Text(); });
    const Json& definedJson = json.Get("userDefinedPayloadValue");
    payload->userDefinedPayloadValue = ReadValue<UserDefinedPayloadVal>(definedJson, [&](UserDefinedPayloadVal& value) {
        value.data = definedJson.Get("data").Text();
        value.needFilterContent = ReadFilter(definedJson.Get("needFilterContent"));
    });
    payload->mailAnnouncePayloadValue = ReadMail(json.Get("mailAnnouncePayloadValue"));
    payload->source = json.Contains("source") ? json.Get("source").Text() : "player";
    return payload;
}

bool ChatMessage::isSystem() const
{
    return from == QEL::ClientSettings::Current().ChatSystemSender;
}

std::string ChatMessage::ToString() const
{
    return "ChatMessage: from = " + from + "; to = " + to + "; tid = " + tid.value_or("") + "; dbid = " + dbid +
           "; messageType = " + std::to_string(static_cast<int32_t>(messageType)) +
           "; payload = " + (payload ? payload->ToJson() : "") +
           "; referPayload = " + (referPayload ? referPayload->ToJson() : "") + "; timeStamp = " +
           (timeStamp >= 0 && timeStamp <= DateTime::MaxTicks
                ? DateTime::FromTicks(timeStamp).ToString("yyyy-MM-dd HH:mm:ss")
                : std::to_string(timeStamp)) +
           "; historyId = " + historyId;
}

std::string StickyAnnounceMsg::ToString() const
{
    return "StickyAnnounceMsg: from = " + From + "; to = " + To +
           "; payload = " + (AnnounceInfo ? AnnounceInfo->ToJson() : "");
}

} // namespace ZUB::Chat
