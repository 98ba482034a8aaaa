#include "sdk/chat/PayloadHelper.h"
#include "sdk/chat/xmpp/XmlElement.h"

#include <gtest/gtest.h>

namespace {

using namespace ZUB::Chat;

/// A mail announcement; `full` fills the lists that are otherwise missing or empty.
base::Ptr<Payload> MailPayload(bool full)
{
    base::Ptr<Payload> payload = base::New<Payload>();
    payload->payloadTypeInString = "mail";
    payload->payloadTypeInEnum = PayloadType::MailType;
    payload->mailAnnouncePayloadValue = base::New<MailAnnouncePayloadValue>();
    payload->mailAnnouncePayloadValue->message_type = "NewMailToGroup";
    payload->mailAnnouncePayloadValue->need_copy_mail_group_id = 1LL << 40;
    payload->mailAnnouncePayloadValue->lost_mails = std::vector<ZUB::LostMail>{{.nmid = 1, .box_id = 2}, {.nmid = 3}};
    payload->mailAnnouncePayloadValue->status_change_mails = std::vector<ZUB::MailStatusChangeNotification>{};
    if (full) {
        payload->mailAnnouncePayloadValue->new_mails = std::vector<ZUB::LostMail>{{.nmid = 5, .box_id = 6}};
        payload->mailAnnouncePayloadValue->status_change_mails =
            std::vector<ZUB::MailStatusChangeNotification>{{.nmid = 7, .flags = 3}, {.nmid = 8, .flags = 1}};
    }
    return payload;
}

TEST(ChatPayloadTest, EveryKindIsWrittenWithAllItsKeysAndReadsBackTheSame)
{
    // A language comes from the data like the text, and its name is escaped as well.
    const Translations translations = {
        {"de", "Ahoi \"alle\""}, {"zh", "你好\n\t\x01"}, {"x\"\\", "odd"}, {"<&>", "a < b & c > d"}};
    const auto filter = base::New<NeedFilterContent>();
    filter->content = "bad words";
    const std::vector<base::Ptr<Payload>> payloads = {
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("", "en", translations), "{\"playerID\":7}"),
        PayloadHelper::CreatePayload(PayloadHelper::CreateImagePayloadValue("http://x/y.png", "t", std::nullopt), ""),
        PayloadHelper::CreatePayload(PayloadHelper::CreateAudioPayloadValue("a", Translations{}, "c", translations),
                                     ""),
        PayloadHelper::CreatePayload(PayloadHelper::CreateVideoPayloadValue("v"), "m"),
        PayloadHelper::CreatePayload(PayloadHelper::CreateUserDefinedPayloadValue("data", filter), ""),
        MailPayload(false),
        MailPayload(true),
        // Text alone, as most messages are: plain, and with every byte that a string or the body must escape.
        PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("ahoy", std::nullopt), ""),
        PayloadHelper::CreatePayload(
            PayloadHelper::CreateTextPayloadValue(
                "say \"hi\" \\ to a < b & c > d\n\r\t\b\f\x01\x1f, 你好, " + std::string(120, 'x'), "zh", std::nullopt),
            "{\"playerID\":\"7\"}"),
    };
    for (const base::Ptr<Payload>& payload : payloads) {
        const std::string text = payload->ToJson();
        // The text written by hand is the document that the general JSON writer makes of the same values.
        EXPECT_EQ(text, payload->ToJsonValue().Dump());
        // Written as a stanza's body, it is the same text as XML character data.
        std::string body = "<body>";
        payload->AppendJson(body, true);
        std::string escaped = "<body>";
        ZUB::Xmpp::AppendEscaped(escaped, text, false);
        EXPECT_EQ(body, escaped);
        const base::Ptr<Payload> read = Payload::FromJson(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ToJson(), text);
    }
    const std::string text = payloads[0]->ToJson();
    EXPECT_NE(text.find("\"content\":\"\""), std::string::npos);
    EXPECT_NE(text.find("\"source\":\"player\""), std::string::npos);
    EXPECT_NE(text.find("\"imagePayloadValue\":null"), std::string::npos);
}

TEST(ChatPayloadTest, AValueWithoutItsKindMakesNoPayloadAndUnknownKeysAreIgnored)
{
    const auto value = PayloadHelper::CreateTextPayloadValue("hi", std::nullopt);
    value->payloadTypeInString.clear();
    EXPECT_FALSE(PayloadHelper::CreatePayload(value, ""));
    const base::Ptr<Payload> read =
        Payload::FromJson(R"({"payloadTypeInString":"text","extra":[1,2],"textPayloadValue":{"content":"x"}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->source, "player");
    EXPECT_EQ(read->textPayloadValue->content, "x");
    EXPECT_FALSE(Payload::FromJson("[1]"));
    EXPECT_FALSE(Payload::FromJson("not json"));
    // Text that is no UTF-8 is mended, so that the stream that carries it stays whole.
    const auto broken = PayloadHelper::CreatePayload(PayloadHelper::CreateTextPayloadValue("a\xff"
                                                                                           "b",
                                                                                           std::nullopt),
                                                     "");
    EXPECT_TRUE(Payload::FromJson(broken->ToJson()));
}

} // namespace
