/*
 * Checks how mail records are read from JSON, changed and written back, with no server and no
 * client running. Records from the server are read leniently: a missing or mistyped value in these
 * samples becomes zero or an empty string. The texts of the cache's files are read strictly, and
 * one wrong part makes the whole text read as none. The cache tests therefore go both ways,
 * writing a record and reading it back, then feeding in spoiled texts.
 */
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/MailData.h"
#include "sdk/mail/MailStruct.h"

#include <gmock/gmock.h>

namespace ZUB {
namespace {

using testing::ElementsAre;

TEST(MailRecords, ABriefReadsWhatItHasAndZeroOrEmptyForTheRest)
{
    // Numbers and strings stand in for one another on purpose: "5" reads as the number 5, and the
    // number 7 as the group id "7". The mail id 9000000000 is past the 32-bit range, so it shows
    // that ids keep 64 bits.
    const MailData full(Json::Parse(R"({"brief":"b","has_attachment":2,"mail_content_id":"90",
        "base":{"nmid":9000000000,"flags":"5","type":1,"box_id":4,"group_id":7,"relation_id":3,"create_time":"12.5",
                "head":{"from":"f","to":"t","subject":"s"}}})"));
    EXPECT_EQ(full.Brief, "b");
    EXPECT_EQ(full.HasAttachment, 2);
    EXPECT_EQ(full.MailContentId, 90);
    EXPECT_EQ(full.MailId(), 9000000000);
    EXPECT_EQ(full.Base->Flags, 5);
    EXPECT_EQ(full.Base->GroupId, "7");
    EXPECT_EQ(full.Base->CreateTime, 12.5);
    EXPECT_EQ(full.Base->Head->Subject, "s");
    EXPECT_EQ(full.Body, "");

    // The base here has no head, yet Head can be followed and gives an empty string.
    const MailData bare(Json::Parse(R"({"brief":"b","base":{"flags":"x"}})"));
    EXPECT_EQ(bare.MailId(), 0);
    EXPECT_EQ(bare.Base->Flags, 0);
    EXPECT_EQ(bare.Base->Head->From, "");
    // Even a base that is a plain number leaves a Base to read from, so callers need no null check
    // for it.
    const MailData noBase(Json::Parse(R"({"base":5})"));
    EXPECT_EQ(noBase.BoxId(), 0);
    EXPECT_EQ(noBase.Base->GroupId, "");
}

TEST(MailRecords, FlagSettersKeepToTheFourBits)
{
    struct Case
    {
        int32_t Flags;
        std::function<void(MailData::MailBase&)> Change;
        int32_t Expected;
    };
    // The bits are 1 read, 2 star, 4 shared and 8 attachment taken. 16 lies outside them:
    // SetFlag(16) leaves 9 as it is, while SetFlag(0) keeps a 16 that was there already. Clearing
    // the star of 31 drops the 16 as well: 31 is cut to 15, and 15 less 2 gives 13.
    const std::vector<Case> cases{
        {9, [](MailData::MailBase& base) { base.SetFlag(2); }, 11},
        {16, [](MailData::MailBase& base) { base.SetFlag(0); }, 16},
        {9, [](MailData::MailBase& base) { base.SetFlag(16); }, 9},
        {15, [](MailData::MailBase& base) { base.SetIsRead(false); }, 14},
        {1, [](MailData::MailBase& base) { base.SetIsGetAttachment(true); }, 9},
        {31, [](MailData::MailBase& base) { base.SetIsStar(false); }, 13},
        {0, [](MailData::MailBase& base) { base.SetIsShared(true); }, 4},
    };
    for (const Case& one : cases) {
        MailData::MailBase base;
        base.Flags = one.Flags;
        one.Change(base);
        EXPECT_EQ(base.Flags, one.Expected) << one.Flags;
    }
}

TEST(MailRecords, SmallListsAndAnswers)
{
    // Values are filtered out in place: the order stays, and so does the repeated 3.
    EXPECT_THAT(MailTool::GetArrayNewValue({3, 1, 3, 2}, {1}), ElementsAre(3, 3, 2));
    EXPECT_TRUE(MailTool::GetArrayNewValue({}, {1}).empty());
    // The null entry keeps its position as an empty string instead of being skipped.
    EXPECT_THAT(MailGroupList(Json::Parse(R"({"mail_group_list":["a@rooms",null]})")).List, ElementsAre("a@rooms", ""));
    EXPECT_TRUE(MailGroupList(Json::Parse(R"({"mail_group_list":"a"})")).List.empty());
    const MailStatusChangeNotification change = MailStatusChangeNotification::FromJson(Json::Parse(R"({"nmid":"4"})"));
    EXPECT_EQ(change.GetMailId(), 4);
    EXPECT_EQ(change.GetFlags(), 0);
    // -1 marks a notice that is no JSON object, apart from the 0 that missing fields give.
    EXPECT_EQ(MailStatusChangeNotification::FromJson(Json(3)).GetMailId(), -1);
}

TEST(MailRecords, ThePayloadOfAMailToSend)
{
    MailStruct mail;
    mail.mailInfo.Title = "title";
    mail.mailInfo.Base.Header.To = "to";
    mail.mailInfo.Base.BoxID = 7;
    mail.senderInfo = {.userID = 5, .userType = 1, .gameID = "n1", .serverID = "1"};
    // The text is compared as a whole, so the order of the keys counts too. The title travels as
    // "brief" while the subject stays empty, an unset group id goes out as null, and the sender's
    // serverID does not appear.
    EXPECT_EQ(mail.ToJson().Dump(),
              R"({"receivers":[],"mail":{"base":{"head":{"from":"","to":"to","subject":""},"mid":0,"flags":0,)"
              R"("type":0,"box_id":7,"group_id":null,"relation_id":0,"create_time":0},"brief":"title","body":"",)"
              R"("attr":"","extdata":"","expire":0,"nlp_message":""},"sender":{"id":5,"type":1,"gameid":"n1",)"
              R"("to":"","biuserid":"","notify_address":""}})");
}

TEST(MailRecords, ACachedMailReadsBackWholeAndAnythingElseReadsAsNone)
{
    MailData mail(Json::Parse(R"({"brief":"b","has_attachment":1,"mail_content_id":3,
        "base":{"nmid":8,"flags":9,"type":1,"box_id":2,"group_id":"g","relation_id":4,"create_time":1700000000.25,
                "head":{"from":"f","to":"t","subject":"s"}}})"));
    // The JSON of a brief carries no body, so body and attachment are set by hand to have them in
    // the round trip.
    mail.Body = R"({"items":[]})";
    mail.Attachment = "a";
    const std::string text = MailCacheManager::MailText(mail);
    const Ptr<MailData> read = MailCacheManager::ParseMail(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ToJson(), mail.ToJson());
    EXPECT_EQ(MailCacheManager::ParseMailIDList(MailCacheManager::MailIDListText({3, 1})),
              std::vector<int64_t>({3, 1}));

    // In turn: a text cut off halfway, another version, an array in place of the object, and a
    // brief that is a number. The lenient reading of server records does not apply here.
    for (const std::string& spoiled : {text.substr(0, text.size() / 2), std::string(R"({"version":2,"mail":{}})"),
                                       std::string("[]"), std::string(R"({"version":1,"mail":{"brief":1}})")}) {
        EXPECT_FALSE(MailCacheManager::ParseMail(spoiled)) << spoiled;
    }
    // An entry needs its three values, id, creation time and flags; this one has two.
    EXPECT_FALSE(MailCacheManager::ParseBoxMap(R"({"version":1,"boxes":[{"box_id":1,"mails":[[1,2]]}]})"));
    EXPECT_FALSE(MailCacheManager::ParseMailIDList(R"({"version":1,"mail_ids":["1"]})"));
}

TEST(MailRecords, TheBoxMapsFileKeepsTheMovesInDoubtAndTheFormerVersionReadsWithNone)
{
    MailCacheManager::BoxMap boxes;
    boxes[4] = {{.MailId = 9, .CreateTime = 2.5, .Flags = 1}, {.MailId = 7, .CreateTime = 1, .Flags = 0}};
    // A box without mails has to come back as well, since the maps are compared whole.
    boxes[1] = {};
    // Mail 12 is in none of the boxes, which shows that the moves are kept as a list of their own.
    const std::optional<MailCacheManager::BoxMapFile> read =
        MailCacheManager::ParseBoxMap(MailCacheManager::BoxMapText(boxes, {7, 12}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Boxes, boxes);
    EXPECT_EQ(read->Moves, std::vector<int64_t>({7, 12}));

    const std::optional<MailCacheManager::BoxMapFile> former =
        MailCacheManager::ParseBoxMap(R"({"version":1,"boxes":[{"box_id":4,"mails":[[9,2.5,1]]}]})");
    ASSERT_TRUE(former);
    EXPECT_EQ(former->Boxes.Find(4)->size(), 1u);
    EXPECT_TRUE(former->Moves.empty());

    // Version 2 must have its moves, as an array of numbers; only version 1 may go without them. A
    // version that is not known, such as 3, is refused even when its parts are well formed.
    for (const char* spoiled : {R"({"version":2,"boxes":[]})", R"({"version":2,"boxes":[],"moves":["7"]})",
                                R"({"version":2,"boxes":[],"moves":{}})", R"({"version":3,"boxes":[],"moves":[]})"}) {
        EXPECT_FALSE(MailCacheManager::ParseBoxMap(spoiled)) << spoiled;
    }
}

} // namespace
} // namespace ZUB
