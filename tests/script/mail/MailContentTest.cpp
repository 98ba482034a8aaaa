#include "base/files/File.h"
#include "engine/platform/Folders.h"
#include "script/mail/LMail.h"
#include "script/mail/LMailHelper.h"
#include "script/mail/LMailStruct.h"
#include "sdk/mail/MailData.h"
#include "support/core/CoreTest.h"
#include "support/engine/ScopedFolders.h"

namespace test {
namespace {

using namespace ZUB::SDK::Mail;
using base::Json;

ZUBMailStruct EntryOf(const std::string& json)
{
    return ZUBMailStruct(Json::Parse(json));
}

TEST(MailContent, AnEntryReadsItsBaseByWhatIsThere)
{
    EXPECT_EQ(EntryOf(R"({"base":{"mid":5}})").mailBase->mailId, 5);
    const ZUBMailStruct bare = EntryOf(R"({"base":{}})");
    EXPECT_EQ(bare.mailBase->mailId, -1);
    EXPECT_EQ(bare.mailBase->flags, -1);
    EXPECT_FALSE(bare.mailBase->head);
    const ZUBMailStruct big = EntryOf(R"({"body":"x","base":{"nmid":9000000000,"head":{"from":"f"}}})");
    EXPECT_EQ(big.mailBase->mailId, 9000000000);
    EXPECT_EQ(big.mailBase->head->from, "f");
    EXPECT_EQ(big.originBody, "x");

    ExpectError("ZUBMailStruct error!");
    EXPECT_FALSE(EntryOf(R"({"brief":"b"})").mailBase);
    ExpectError("ZUBMailBase error!");
    const ZUBMailStruct numeric = EntryOf(R"({"base":5})");
    ASSERT_TRUE(numeric.mailBase);
    EXPECT_EQ(numeric.mailBase->mailId, 0);

    const base::Ptr<ZUB::MailData> record = base::New<ZUB::MailData>(Json::Parse(R"({"has_attachment":2})"));
    EXPECT_TRUE(ZUBMailStruct(record).hasAttachment);
    record->HasAttachment = 1;
    EXPECT_FALSE(ZUBMailStruct(record).hasAttachment);
    EXPECT_FALSE(ZUBMailStruct(record).IsBodyFetched());
}

TEST(MailContent, AddressesTitlesAndModules)
{
    MailAddr address;
    EXPECT_TRUE(address.DeSerialize(R"({"id":"123","typ":1})"));
    EXPECT_EQ(address.id, 123);
    EXPECT_EQ(address.typ, MailAddressType::MailAddrPlayer);
    EXPECT_EQ(address.userName, "");
    EXPECT_FALSE(MailAddr().DeSerialize(R"({"typ":1})"));
    MailAddr alliance;
    alliance.typ = MailAddressType::MailAddrUnion;
    alliance.id = 7;
    EXPECT_EQ(alliance.Serialize().Dump(),
              R"({"typ":2,"id":"7","user_name":"","icon_cfg_id":null,"custom_head":null,"icon_Frame":null})");

    MailTitle title;
    EXPECT_FALSE(title.DeSerialize(R"({"headline":{"args":[1],"fallbackText":"h"},"subhead":{},"mailCfgID":4})"));
    EXPECT_EQ(title.headline.fallbackText, "h");
    EXPECT_EQ(title.mailCfgID, 4);

    MailModule module;
    EXPECT_FALSE(module.DeSerializeObject(Json::Parse(R"({"mailModuleCfgID":1,"text":null,"reward":null})")));
    EXPECT_FALSE(module.text);
    MailModule rewarded;
    EXPECT_TRUE(rewarded.DeSerializeObject(Json::Parse(
        R"({"mailModuleCfgID":1,"text":{"args":[],"fallbackText":"t"},
            "reward":{"attachment":[{"typ":"wood","ID":3,"val":10}],"notShowReceiveBtn":true}})")));
    ASSERT_EQ(rewarded.reward->attachment.size(), 1u);
    EXPECT_EQ(rewarded.reward->attachment.front().ID, 3);
    EXPECT_EQ(rewarded.reward->attachment.front().val, 10);
    EXPECT_TRUE(rewarded.reward->notShowReceiveBtn);

    MailModules body;
    EXPECT_THROW(body.DeSerialize(R"({"other":[]})"), base::FormatError);
    EXPECT_TRUE(body.DeSerialize(R"({"items":[]})"));
    EXPECT_TRUE(body.items.empty());
    EXPECT_THROW(TypIDVal().DeSerialize("{}"), std::logic_error);
}

TEST(MailContent, AViewHeadReadsTheFlagsByValue)
{
    const std::vector<std::tuple<int, bool, bool>> cases{{8, true, true}, {0, false, false}, {9, true, true}};
    for (const auto& [flags, read, collected] : cases) {
        ZUBMailStruct entry = EntryOf(R"({"brief":"{}","base":{"nmid":1,"head":{"from":"{\"id\":\"2\",\"typ\":1}"}}})");
        entry.mailBase->flags = flags;
        const MailHead head(entry);
        EXPECT_EQ(head.isRead, read) << flags;
        EXPECT_EQ(head.isGetAttachment, collected) << flags;
        EXPECT_EQ(head.from.id, 2);
    }
    const MailHead big = MailHead::Create(
        Json::Parse(R"({"brief":"{}","base":{"nmid":9000000001,"create_time":3,"flags":1,"body":"","head":{}}})"));
    EXPECT_EQ(big.mailID, 9000000001);
}

class MailFilesTest : public CoreTest
{
protected:
    void TearDown() override
    {
        LMail::PlayerID = -1;
        CoreTest::TearDown();
    }

    ScopedFolders Installation;
};

TEST_F(MailFilesTest, FilesAreNamedByThePlayer)
{
    EXPECT_EQ(LMailHelper::GetSavePath("MailSetting"), engine::Folders::Persistent() + "/mail/-1_MailSetting");
    LMail::PlayerID = 7;
    EXPECT_EQ(LMailHelper::GetSavePath("mail_42"), engine::Folders::Persistent() + "/mail/7_mail_42");
    LMailHelper::SaveMailBox(MailBoxType::MailBoxTypeSent, MailBoxData(MailBoxType::MailBoxTypeSent));
    EXPECT_TRUE(base::File::Exists(engine::Folders::Persistent() + "/mail/7_mailbox_mailboxtypesent"));
}

TEST_F(MailFilesTest, ASettingThatDoesNotReadIsTheDefault)
{
    EXPECT_EQ(LMailHelper::LoadSetting().LastSelectPage, 4);
    LMailHelper::SaveSetting(MailSetting{.LastSelectPage = 2});
    EXPECT_EQ(LMailHelper::LoadSetting().LastSelectPage, 2);
    base::File::WriteText(LMailHelper::GetSavePath("MailSetting"), "{\"version\":1,\"set");
    ExpectError("Fail to deserialize file");
    const MailSetting setting = LMailHelper::LoadSetting();
    EXPECT_EQ(setting.Version, 100000);
    EXPECT_EQ(setting.LastSelectPage, 4);
}

TEST_F(MailFilesTest, ABoxReadsBackWithItsHeadsAndTheFirstOfTwinsKeepsTheId)
{
    MailBoxData box(MailBoxType::MailBoxTypeSystem);
    box.stat.total = 2;
    box.stat.unread = 1;
    const Json object =
        Json::Parse(R"({"brief":"{}","base":{"nmid":5,"create_time":3,"flags":1,"body":"","head":{}}})");
    box.list.data = {MailHead::Create(object), MailHead::Create(object)};
    box.list.data[1].isStar = true;
    LMailHelper::SaveMailBox(MailBoxType::MailBoxTypeSystem, box);

    ExpectError("Find mailHeads with same mailID. mailID = 5");
    const MailBoxData read = LMailHelper::LoadMailBox(MailBoxType::MailBoxTypeSystem);
    EXPECT_EQ(read.stat.total, 2);
    ASSERT_EQ(read.list.data.size(), 2u);
    EXPECT_TRUE(read.list.data[1].m_data->Get("isStar").AsBool());
    EXPECT_EQ(read.list.IdMap.at(5), 0);

    MailHead head;
    head.mailID = 42;
    head.content = R"({"items":[{"mailModuleCfgID":3,"text":null,"reward":null}]})";
    LMailHelper::SaveMail(MailData::Create(head, std::nullopt));
    const std::optional<MailData> mail = LMailHelper::LoadMail(42);
    ASSERT_TRUE(mail && mail->content());
    EXPECT_EQ(mail->content()->items.at(0).mailModuleCfgID, 3);
    LMailHelper::DelMail(42);
    EXPECT_FALSE(LMailHelper::LoadMail(42));
}

} // namespace
} // namespace test
