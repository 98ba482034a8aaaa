/*
 * Checks how mail content is read from JSON and SDK records, and how mails, boxes and settings are
 * kept in files. The first tests build entries, addresses, titles and heads from short texts, some
 * incomplete or out of range, and look at which of three answers comes back: a default, a false
 * result or an exception. The file tests write through the mail helper and read back, under names
 * that begin with the player's id.
 */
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
    // The id is read from "mid" here and from "nmid" below. With neither, the id is -1, as are
    // missing flags, and a missing head is null.
    EXPECT_EQ(EntryOf(R"({"base":{"mid":5}})").mailBase->mailId, 5);
    const ZUBMailStruct bare = EntryOf(R"({"base":{}})");
    EXPECT_EQ(bare.mailBase->mailId, -1);
    EXPECT_EQ(bare.mailBase->flags, -1);
    EXPECT_FALSE(bare.mailBase->head);
    // The id is above 2147483647, so it shows that no step on the way narrows it to 32 bits.
    const ZUBMailStruct big = EntryOf(R"({"body":"x","base":{"nmid":9000000000,"head":{"from":"f"}}})");
    EXPECT_EQ(big.mailBase->mailId, 9000000000);
    EXPECT_EQ(big.mailBase->head->from, "f");
    EXPECT_EQ(big.originBody, "x");

    // Two failures with different results: no "base" leaves mailBase null, while a "base" that is
    // no object gives one whose id is 0, not the -1 of an empty base.
    ExpectError("ZUBMailStruct error!");
    EXPECT_FALSE(EntryOf(R"({"brief":"b"})").mailBase);
    ExpectError("ZUBMailBase error!");
    const ZUBMailStruct numeric = EntryOf(R"({"base":5})");
    ASSERT_TRUE(numeric.mailBase);
    EXPECT_EQ(numeric.mailBase->mailId, 0);

    const base::Ptr<ZUB::MailData> record = base::New<ZUB::MailData>(Json::Parse(R"({"has_attachment":2})"));
    // The SDK's number counts as an attachment at 2 and not at 1, so it cannot be read as a plain
    // truth value.
    EXPECT_TRUE(ZUBMailStruct(record).hasAttachment);
    record->HasAttachment = 1;
    EXPECT_FALSE(ZUBMailStruct(record).hasAttachment);
    EXPECT_FALSE(ZUBMailStruct(record).IsBodyFetched());
}

TEST(MailContent, AddressesTitlesAndModules)
{
    MailAddr address;
    // The id travels as text and is required, while a missing user name just reads as empty.
    EXPECT_TRUE(address.DeSerialize(R"({"id":"123","typ":1})"));
    EXPECT_EQ(address.id, 123);
    EXPECT_EQ(address.typ, MailAddressType::MailAddrPlayer);
    EXPECT_EQ(address.userName, "");
    EXPECT_FALSE(MailAddr().DeSerialize(R"({"typ":1})"));
    MailAddr alliance;
    alliance.typ = MailAddressType::MailAddrUnion;
    alliance.id = 7;
    // Compared as text, so the order of the keys, the quoted id and the nulls for unset fields all
    // count.
    EXPECT_EQ(alliance.Serialize().Dump(),
              R"({"typ":2,"id":"7","user_name":"","icon_cfg_id":null,"custom_head":null,"icon_Frame":null})");

    MailTitle title;
    // A false result does not undo what was read: the headline and the id behind the incomplete
    // subhead are both set.
    EXPECT_FALSE(title.DeSerialize(R"({"headline":{"args":[1],"fallbackText":"h"},"subhead":{},"mailCfgID":4})"));
    EXPECT_EQ(title.headline.fallbackText, "h");
    EXPECT_EQ(title.mailCfgID, 4);

    MailModule module;
    // A module with neither text nor reward reports false.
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
    // A missing list throws, while an empty one is a valid body without modules.
    EXPECT_THROW(body.DeSerialize(R"({"other":[]})"), base::FormatError);
    EXPECT_TRUE(body.DeSerialize(R"({"items":[]})"));
    EXPECT_TRUE(body.items.empty());
    EXPECT_THROW(TypIDVal().DeSerialize("{}"), std::logic_error);
}

TEST(MailContent, AViewHeadReadsTheFlagsByValue)
{
    // Each case holds the flags, then whether the mail is read and whether its attachment is
    // taken. The value 8 counts as read even without the 1 that marks a read mail.
    const std::vector<std::tuple<int, bool, bool>> cases{{8, true, true}, {0, false, false}, {9, true, true}};
    for (const auto& [flags, read, collected] : cases) {
        // The sender is JSON text within JSON, hence the escaped quotes.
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

// Any peer or damaged file may hold a number that no field of the mail can take: it does not convert, as a text that
// is no number does not, and the reader says so where its contract has it say so.
TEST(MailContent, ANumberOutsideTheRangeOfItsFieldDoesNotConvert)
{
    // One field at a time is out of range. The ids pass the 64-bit limit of about 9.22e18 in size,
    // one of them as text. Flags of 2^40 and a box id of 4e9 pass the 32-bit limit of 2147483647.
    const char* const kBases[] = {
        R"({"nmid":9000000000170000000000,"head":{}})",
        R"({"nmid":"1e30","head":{}})",
        R"({"mid":-1e19,"head":{}})",
        R"({"nmid":1,"flags":1099511627776,"head":{}})",
        R"({"nmid":1,"box_id":4e9,"head":{}})",
        R"({"nmid":1,"create_time":1e300,"head":{}})",
    };
    for (const char* base : kBases) {
        // Announced anew in each round, since each entry reports its own error.
        ExpectError("ZUBMailBase error!");
        const ZUBMailStruct entry = EntryOf(std::string(R"({"base":)") + base + "}");
        ASSERT_TRUE(entry.mailBase) << base;
        EXPECT_EQ(entry.mailBase->createTime, 0) << base;
    }
    MailHead head;
    // The complete base converts, so the failures below come from the number and not from a
    // missing field.
    const Json fits = Json::Parse(R"({"brief":"","base":{"nmid":1,"create_time":1,"flags":1,"body":"","head":{}}})");
    EXPECT_TRUE(MailHead::copyValue(head, fits));
    for (const char* base : {R"({"nmid":1e19})", R"({"nmid":1,"create_time":"-1e19"})",
                             R"({"nmid":1,"create_time":1,"flags":4294967296})"}) {
        // Each case is laid over a full set of fields. Without that, the first one would fail for
        // its missing time, flags and body.
        Json fields = Json::Parse(R"({"create_time":1,"flags":1,"body":"","head":{}})");
        const Json changes = Json::Parse(base);
        for (const auto& [key, value] : changes.Members()) {
            fields.Set(key, value);
        }
        ExpectError("解析邮件 base error!");
        EXPECT_FALSE(MailHead::copyValue(head, Json::Object({{"brief", ""}, {"base", fields}}))) << base;
    }

    int64_t id = 0;
    // On failure the target gets the default, 7. The value 1.5e19 is too large for 64 bits, while
    // -9.2e18 just fits and converts exactly.
    EXPECT_FALSE(TookJit::GetParamters(Json::Parse(R"({"val":1.5e19})"), "val", id, 7));
    EXPECT_EQ(id, 7);
    EXPECT_TRUE(TookJit::GetParamters(Json::Parse(R"({"val":-9.2e18})"), "val", id, 7));
    EXPECT_EQ(id, -9200000000000000000);

    // The SDK keeps a mail's time as the double that it read: the entry takes the nearest time that it can hold.
    for (const auto& [time, expected] : std::vector<std::pair<const char*, int64_t>>{
             {"1e300", INT64_MAX}, {"-1e300", INT64_MIN}, {"NaN", 0}, {"1700000000.9", 1700000000}}) {
        const auto record = base::New<ZUB::MailData>(
            Json::Parse(std::string(R"({"base":{"nmid":1,"create_time":")") + time + R"("}})"));
        EXPECT_EQ(ZUBMailStruct(record).mailBase->createTime, expected) << time;
    }
}

class MailFilesTest : public CoreTest
{
protected:
    void TearDown() override
    {
        // File names are built from this static id, so a leftover 7 would change the names in the
        // next test.
        LMail::PlayerID = -1;
        CoreTest::TearDown();
    }

    ScopedFolders Installation;
};

TEST_F(MailFilesTest, FilesAreNamedByThePlayer)
{
    // Before a log-in the id is -1, and it goes into the name like any other.
    EXPECT_EQ(LMailHelper::GetSavePath("MailSetting"), engine::Folders::Persistent() + "/mail/-1_MailSetting");
    LMail::PlayerID = 7;
    EXPECT_EQ(LMailHelper::GetSavePath("mail_42"), engine::Folders::Persistent() + "/mail/7_mail_42");
    LMailHelper::SaveMailBox(MailBoxType::MailBoxTypeSent, MailBoxData(MailBoxType::MailBoxTypeSent));
    // A box's file takes the name of its enum value in lower case.
    EXPECT_TRUE(base::File::Exists(engine::Folders::Persistent() + "/mail/7_mailbox_mailboxtypesent"));
}

TEST_F(MailFilesTest, ASettingThatDoesNotReadIsTheDefault)
{
    EXPECT_EQ(LMailHelper::LoadSetting().LastSelectPage, 4);
    LMailHelper::SaveSetting(MailSetting{.LastSelectPage = 2});
    EXPECT_EQ(LMailHelper::LoadSetting().LastSelectPage, 2);
    // Cut off in the middle of a key, as a broken write would leave it.
    base::File::WriteText(LMailHelper::GetSavePath("MailSetting"), "{\"version\":1,\"set");
    ExpectError("Fail to deserialize file");
    const MailSetting setting = LMailHelper::LoadSetting();
    // The file's version of 1 is gone as well: the result is a whole default setting, not a
    // half-read one.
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
    // The star tells the twins apart after loading, as all else in them is equal.
    box.list.data[1].isStar = true;
    LMailHelper::SaveMailBox(MailBoxType::MailBoxTypeSystem, box);

    ExpectError("Find mailHeads with same mailID. mailID = 5");
    const MailBoxData read = LMailHelper::LoadMailBox(MailBoxType::MailBoxTypeSystem);
    EXPECT_EQ(read.stat.total, 2);
    // Both heads stay in the list. The index keeps the position of the first, 0, and the second is
    // reported.
    ASSERT_EQ(read.list.data.size(), 2u);
    EXPECT_TRUE(read.list.data[1].m_data->Get("isStar").AsBool());
    EXPECT_EQ(read.list.IdMap.at(5), 0);

    MailHead head;
    head.mailID = 42;
    head.content = R"({"items":[{"mailModuleCfgID":3,"text":null,"reward":null}]})";
    // The mail is stored under its head's id, and its modules come back parsed from the content
    // text.
    LMailHelper::SaveMail(MailData::Create(head, std::nullopt));
    const std::optional<MailData> mail = LMailHelper::LoadMail(42);
    ASSERT_TRUE(mail && mail->content());
    EXPECT_EQ(mail->content()->items.at(0).mailModuleCfgID, 3);
    LMailHelper::DelMail(42);
    // A deleted mail reads as absent, with no error expected.
    EXPECT_FALSE(LMailHelper::LoadMail(42));
}

} // namespace
} // namespace test
