// The bytes of single messages, as the server writes and reads them: each message is encoded, compared with its bytes,
// and read back from them (and from the same message with the shortest lengths, as any other writer sends it).

#include "protocol/messages/activity.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/battle.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "protocol/messages/coords_favorites.h"
#include "protocol/messages/exploration.h"
#include "protocol/messages/game_mail.h"
#include "protocol/messages/hero.h"
#include "protocol/messages/item.h"
#include "protocol/messages/login.h"
#include "protocol/messages/mail.h"
#include "protocol/messages/mini_game.h"
#include "protocol/messages/pay.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "protocol/messages/queue.h"
#include "protocol/messages/rank.h"
#include "protocol/messages/social.h"
#include "protocol/messages/story.h"
#include "protocol/messages/trend.h"
#include "protocol/messages/union.h"
#include "protocol/messages/wmap.h"
#include "protocol/messages/wmap_city.h"
#include "protocol/messages/wmap_march.h"
#include "protocol/messages/wmap_rally.h"
#include "protocol/messages/wmap_sign.h"
#include "protocol/messages/wmap_todo.h"
#include "protocol/text/MessageDump.h"
#include "support/protocol/WireBytes.h"

#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <limits>

namespace cspb {
namespace {

using test::Encoded;
using test::FromHex;

// Builds a message for a table row: creates it, lets the fill function set its fields through a
// reference, and returns the pointer. The construction stays one expression, so messages can be
// nested inside one another within a row.
template <class T, class Fill>
Ptr<T> Make(Fill fill)
{
    auto message = New<T>();
    // Fill runs here, before Make returns, so it may work directly on the message and needs no
    // pointer of its own.
    fill(*message);
    return message;
}

// The overload without a fill function gives a message with nothing set. In the tables it shows
// what a type writes, or is left with after reading, when no field has a value.
template <class T>
Ptr<T> Make()
{
    return New<T>();
}

// Creates the same thing as Make without arguments, but the rows use it for nested messages: a
// pointer field or list element that is present although its own fields hold nothing. That differs
// from a null pointer, which leaves the field out.
template <class T>
Ptr<T> Default()
{
    return New<T>();
}

// One row for CheckWritten. The message is the source of truth, and both byte strings are compared
// with it or read back into its type.
struct Written
{
    // Goes into the failure trace, so it has to tell one row of a table from the others.
    const char* what;
    // Held through the common base, so that one table can mix message types. The checks get the
    // concrete type back through Type().
    Ptr<IMessage> message;
    // Compared as text with the output of Encoded, so spacing and letter case count: two
    // upper-case hex digits for each byte, with single spaces between them. An empty string means
    // that the message writes no bytes.
    std::string bytes;
    // The empty initialiser lets a row leave this out. An empty value means that there is no
    // second form to read.
    std::string compact{}; // the same with the shortest lengths, where they differ
};

// One row for CheckRead: input that need not be what the writer would produce, with the message it
// must turn into. There is no second byte string, because the result is not encoded again.
struct Read
{
    const char* what;
    // Serves twice: its type decides what the bytes are decoded as, and its contents are what the
    // decoded message must equal. Bytes meant for another type can therefore be tried by choosing
    // a different expected type.
    Ptr<IMessage> expected;
    std::string bytes;
};

// Checks each row in both directions: the message must encode to the exact bytes, and bytes that
// are read back must give the same message. The EXPECT macros do not stop at a mismatch, so one
// run can report several failing rows.
void CheckWritten(const std::vector<Written>& cases)
{
    for (const Written& written : cases) {
        // Adds the row's name to failures until the end of this iteration. Without it a mismatch
        // would show only byte strings, and the line number is the same for all rows.
        SCOPED_TRACE(written.what);
        EXPECT_EQ(Encoded(*written.message), written.bytes);
        for (const std::string& form : {written.bytes, written.compact}) {
            if (&form != &written.bytes && form.empty()) {
                continue;
            }
            // The static type is only the base here, so a fresh message of the row's own type is
            // created through its type description. A new one for each form keeps fields of an
            // earlier decode from hiding a field that was not read.
            const Ptr<IMessage> read = written.message->Type().Create();
            read->Decode(FromHex(form));
            // Compares the two as JSON text, which makes a difference readable in the failure
            // output. The form is appended because both forms of a row go through this line.
            EXPECT_EQ(ToJson(*read).Dump(), ToJson(*written.message).Dump()) << form;
            // The target is the padded form even when the compact one was read: 12 00 must be
            // written again as 12 80 80 80 80 00. The width of a length in the input must not
            // survive into the output.
            EXPECT_EQ(Encoded(*read), written.bytes) << form;
        }
    }
}

// Checks the reading direction alone. Several inputs hold skipped fields or another field order,
// which a second encoding would not reproduce, so only the decoded contents are compared.
void CheckRead(const std::vector<Read>& cases)
{
    for (const Read& read : cases) {
        SCOPED_TRACE(read.what);
        // Decoding starts from an untouched message of the expected type. The expected message
        // itself is never decoded into, otherwise its preset values could pass for values that
        // were read.
        const Ptr<IMessage> message = read.expected->Type().Create();
        message->Decode(FromHex(read.bytes));
        EXPECT_EQ(ToJson(*message).Dump(), ToJson(*read.expected).Dump());
    }
}

// A length of 0 as the writer puts it: a varint stretched to five bytes, where 80 means no bits
// and more to follow, and 00 ends it. It is used after two-byte tags such as 9A 01 where a row
// spells out its bytes.
constexpr const char* kEmpty = "80 80 80 80 00";

// Gives the expected bytes of a nested message, map entry or packed list: the tag, a five-byte
// length, then the body. Strings do not go through it, because their length is written in its
// shortest form, as in 0A 01 6B for "k". The tag may have two bytes, as in 8A 01. The body has to
// follow the same hex spelling, since it is copied unchanged.
std::string Block(const std::string& tag, const std::string& body = {})
{
    // Counts bytes and not characters: "08 05" has five characters but a length of 2. Bodies may
    // contain blocks themselves: 08 05 followed by an empty block 12 is 2 + 6 = 8 bytes.
    const size_t length = FromHex(body).size();
    // Only the first length byte carries the value, with its top bit set to continue: a length of
    // 2 gives 82 80 80 80 00. This holds for bodies of up to 127 bytes, as a longer one would need
    // bits in the second byte. The separating space is left out for an empty body, or the text
    // would end in a space and fail the comparison.
    return fmt::format("{} {:02X} 80 80 80 00{}{}", tag, 0x80 | length, body.empty() ? "" : " ", body);
}

// A negative zero is a zero: it is not written, and what is read is 0.0. A NaN is written.
TEST(MessageBytes, NegativeZerosAreNotWritten)
{
    // Covers both float and double fields, in types from different parts of the protocol. A
    // negative zero has its sign bit set, so a test on the raw bits would take it for a value,
    // while a comparison with 0 does not.
    const Ptr<IMessage> zeros[] = {
        Make<Path>([](Path& m) { m.speed = -0.0F; }),
        Make<MCBLITroopStat>([](MCBLITroopStat& m) {
            // The three fields are set together, so a single one that is still written makes the
            // result non-empty.
            m.damagePower = -0.0;
            m.defend = -0.0;
            m.restrict = -0.0;
        }),
        Make<BuySuccessNtf>([](BuySuccessNtf& m) {
            m.currentPay = -0.0F;
            m.totalPay = -0.0F;
        }),
        Make<BLogArg>([](BLogArg& m) { m.fltv = -0.0F; }),
        Make<UnionAsset>([](UnionAsset& m) { m.growVal = -0.0; }),
        Make<UnionShopItemData>([](UnionShopItemData& m) { m.discount = -0.0F; }),
    };
    for (const Ptr<IMessage>& zero : zeros) {
        // Expects no bytes at all, not even a tag. The type name is added because these messages
        // have no descriptions as the table rows do.
        EXPECT_EQ(Encoded(*zero), "") << zero->Type().Name;
    }

    BuySuccessNtf payment;
    // A NaN compares unequal to everything, 0 included, so it counts as a value that has to be
    // sent.
    payment.totalPay = std::numeric_limits<float>::quiet_NaN();
    // 1D is field 3 with four fixed bytes, and the quiet NaN 7FC00000 follows with its lowest byte
    // first. currentPay keeps its default and leaves no trace.
    EXPECT_EQ(Encoded(payment), "1D 00 00 C0 7F");
}

// Rows for messages shared between features and for those about players, troops, heroes, mail,
// gifts and chat. Many pin down which empty parts are still written: a scalar at its default
// vanishes, while certain lists and nested messages leave an empty block, and the set of these
// differs from type to type.
TEST(MessageBytes, SharedAndPlayerMessages)
{
    // Expected bytes follow the protobuf wire format: a tag is the field number times 8 plus the
    // wire type. So 08 is field 1 as a varint, 12 is field 2 with a length, and 80 01 is 128,
    // field 16 as a varint. A negative number in a plain varint field takes ten bytes, nine times
    // FF and then 01.
    CheckWritten({
        {"a text reference without arguments", Make<LC>([](LC& m) { m.displayKey = "k"; }), "0A 01 6B"},
        {"a text reference with an argument of defaults", Make<LC>([](LC& m) {
             m.displayKey = "k";
             // An element of defaults has no content but still counts, so it appears as field 2
             // with length 0. Leaving it out would shorten the list for the reader.
             m.args.push_back(Default<LCArg>());
         }),
         "0A 01 6B " + Block("12")},
        {"a coordinate argument at the origin", Make<LCArg>([](LCArg& m) {
             m.typ = LCArgTyp::LCArgTypeCoord;
             // A pointer to an all-zero coordinate is written as an empty block under 2A. The next
             // row leaves the pointer null, and then field 5 is missing altogether: that is how
             // the origin and no coordinate are told apart.
             m.vCoord = Default<Coord>();
         }),
         "08 05 " + Block("2A")},
        {"a coordinate argument without coordinate", Make<LCArg>([](LCArg& m) { m.typ = LCArgTyp::LCArgTypeCoord; }),
         "08 05"},
        {"a negative buff", Make<Buff>([](Buff& m) { m.value = -1; }), "38 FF FF FF FF FF FF FF FF FF 01"},
        {"a quest that has not started", Make<PlayerQuest>([](PlayerQuest& m) { m.cfgID = 3; }), "08 03"},
        {"a profile with one thumbs-up", Make<PlayerDetail>([](PlayerDetail& m) { m.ThumbsUpNums = 1; }), "80 01 01"},
        {"a leg at half speed", Make<Path>([](Path& m) { m.speed = 0.5F; }), "15 00 00 00 3F"},
        {"a march without fields", Make<PositionInfo>([](PositionInfo& m) { m.move = Default<MoveInfo>(); }),
         Block("12")},
        {"a troop and a fort, in the order of their table", Make<PropertyUnion>([](PropertyUnion& m) {
             // Set first but written last: the troop's 0A comes before the fort's 9A 01. The
             // fort's length is 7 because a fort without arrivals still writes its own empty field
             // 19, two tag bytes and five length bytes.
             m.fort = Default<FortInfo>();
             m.playerTroop = Default<PlayerTroopInfo>();
         }),
         Block("0A") + " 9A 01 87 80 80 80 00 9A 01 " + kEmpty},
        {"a new battle", Make<BattleInfo>(), Block("32")},
        {"a city whose battle stands between its burn flag and its extra burn",
         Make<PlayerCityInfo>([](PlayerCityInfo& m) {
             // The writer does not follow field numbers here: level is field 4, battleInfo field 3
             // and ExtraBurnValue field 11, sent as 4, 3, 11. Sorting them would change the bytes.
             // The battle's length is 6, as even a new battle holds an empty block 32.
             m.level = 1;
             m.battleInfo = Default<BattleInfo>();
             m.ExtraBurnValue = 2;
         }),
         "20 01 1A 86 80 80 80 00 32 80 80 80 80 00 58 02"},
        {"a new rally troop", Make<RallyTroopInfo>(), Block("22")},
        {"a rally troop with a battle and a card", Make<RallyTroopInfo>([](RallyTroopInfo& m) {
             // The order on the wire is 2, 1, 4: the battle, then the card, then an empty block 22
             // that a rally troop writes even when nothing is set.
             m.battleInfo = Default<BattleInfo>();
             m.armyCards.push_back(Default<TroopArmyCard>());
         }),
         "12 86 80 80 80 00 32 80 80 80 80 00 0A 80 80 80 80 00 22 80 80 80 80 00"},
        {"a marching troop of one card", Make<PlayerTroopInfo>([](PlayerTroopInfo& m) {
             // The card's two bytes 08 05 give the length 82. Unlike the fort and the rally troop,
             // this type adds no empty block of its own.
             m.armyCards.push_back(Make<TroopArmyCard>([](TroopArmyCard& c) { c.cfgID = 5; }));
         }),
         "1A 82 80 80 80 00 08 05"},
        {"an own troop's hit points, maximum before damage", Make<PUnitPlayerTroop>([](PUnitPlayerTroop& m) {
             // Current points are field 6, the maximum field 8 and the damage field 7, and they
             // are written in the order 6, 8, 7.
             m.curHP = 1;
             m.maxHP = 2;
             m.powerDamage = 3;
         }),
         "30 01 40 02 38 03"},
        {"an own troop's start", Make<PUnitPlayerTroop>([](PUnitPlayerTroop& m) { m.stateStartTs = 1; }), "80 01 01"},
        {"a new own troop", Make<PUnitPlayerTroop>(), ""},
        {"a living hero", Make<PUnitHero>([](PUnitHero& m) { m.cfgID = 2; }), "08 02"},
        {"a new fort", Make<FortInfo>(), std::string("9A 01 ") + kEmpty},
        {"a new flag", Make<FlagInfo>(), std::string("9A 01 ") + kEmpty},
        {"a fort at half speed", Make<FortInfo>([](FortInfo& m) { m.speed = 0.5; }),
         std::string("41 00 00 00 00 00 00 E0 3F 9A 01 ") + kEmpty},
        {"a fort with two players arrived", Make<FortInfo>([](FortInfo& m) {
             m.totalHP = 1;
             // A list of integers is packed: one tag 9A 01, the length 2, then 07 and 08 without
             // tags of their own. The total in front is field 16, so its tag needs two bytes, 80
             // 01.
             m.arrivedPlayerIDs = {7, 8};
         }),
         "80 01 01 9A 01 82 80 80 80 00 07 08"},
        {"a throne with an occupier of defaults",
         Make<ThroneWarInfo>([](ThroneWarInfo& m) { m.occupy = Default<ThroneWarOccupy>(); }), Block("1A")},
        {"a log-out with a negative request", Make<LogoutReq>([](LogoutReq& m) { m.requestID = -1; }),
         "C9 3E FF FF FF FF FF FF FF FF"},
        {"a kick-out for maintenance", Make<KickoutNtf>(), ""},
        {"a character without head", Make<CharacterMeta>([](CharacterMeta& m) { m.cityLvl = 2; }), "10 02"},
        {"a favourite of defaults", Make<CoordsFav>(), ""},
        {"no paddle wheels", Make<PaddleWheelsNtf>(), Block("0A")},
        {"a one-time exploration", Make<StartExploreReq>([](StartExploreReq& m) {
             m.unitID = 1;
             m.troopIndex = 2;
         }),
         "08 01 10 02"},
        {"a hero's serious wounds", Make<HeroData>([](HeroData& m) { m.seriousHpReduce = Default<AssetGrow>(); }),
         Block("82 01")},
        {"a hero's star and steps", Make<HeroData>([](HeroData& m) {
             m.star = 3;
             m.steps = 2;
         }),
         "30 03 40 02"},
        {"no heroes to recover", Make<RecoverHeroSeriousReq>(), Block("0A")},
        {"no heroes recovered", Make<RecoverHeroSeriousAck>(), Block("12")},
        {"five of the item 0", Make<HeroUpgradeReq>([](HeroUpgradeReq& m) { m.items[0] = 5; }), Block("12", "10 05")},
        {"no invalid items", Make<InvalidItemsNtf>(), Block("0A") + " " + Block("12")},
        {"an item 0 that waits", Make<InvalidItemsNtf>([](InvalidItemsNtf& m) { m.waitTimeoutItems[0] = 9; }),
         Block("0A") + " " + Block("12") + " " + Block("1A", "10 09")},
        {"a mail module of gathering and battle", Make<MailModule>([](MailModule& m) {
             // The two parts come out as field 17 and then field 5, so a mail module is not
             // written by rising number either.
             m.battleInfo = Default<MailContentBattleInfo>();
             m.gather = Default<MailContentGather>();
         }),
         Block("8A 01") + " " + Block("2A")},
        {"a mail module of plunder, assets and extra drop", Make<MailModule>([](MailModule& m) {
             // Three parts are written as fields 18, 32 and 9. The tag 82 02 shows a number above
             // 31: 2 + 2 * 128 = 258, which is 32 * 8 + 2.
             m.actvExtraDrop = Default<MailContentActvExtraDrop>();
             m.AssetsDisplay = Default<MailContentAssetsDisplay>();
             m.plunder = Default<MailContentPlunder>();
         }),
         Block("92 01") + " " + Block("82 02") + " " + Block("4A")},
        {"a plunder report's defender",
         Make<MailContentPlunder>([](MailContentPlunder& m) { m.DefenderState = static_cast<BattleResult>(1); }),
         "10 01"},
        {"a battle report's defender", Make<MailContentBattleRewardShow>([](MailContentBattleRewardShow& m) {
             // The same member name has number 3 here, 18 01, but number 2 in the plunder report
             // above, 10 01. The two types cannot share their numbers.
             m.DefenderState = static_cast<BattleResult>(1);
         }),
         "18 01"},
        {"a mail hero's star before its state", Make<MCBIHeroInfo>([](MCBIHeroInfo& m) {
             // State is field 3 and star is field 5, yet 28 02 is written before 18 01.
             m.state = static_cast<ArmyState>(1);
             m.star = 2;
         }),
         "28 02 18 01"},
        {"a mail troop's damage", Make<MCBLITroopStat>([](MCBLITroopStat& m) { m.damagePower = 1; }),
         "39 00 00 00 00 00 00 F0 3F"},
        {"a mail argument of one and a half", Make<MailTextArg>([](MailTextArg& m) { m.fltv = 1.5F; }),
         "25 00 00 C0 3F"},
        {"a mail argument of empty text",
         Make<MailTextArg>([](MailTextArg& m) { m.type = MailTextArgType::MailTextArgTypeString; }), "08 04"},
        {"no attachments", Make<GetAttachmentAck>(), Block("0A")},
        {"a mail title whose headline is empty",
         Make<MailTitle>([](MailTitle& m) { m.headline = Default<MailText>(); }), Block("0A")},
        {"a storm finished with one star", Make<MiniGameStormFinishReq>([](MiniGameStormFinishReq& m) { m.star = 1; }),
         "10 01"},
        {"a storm without quests", Make<MiniGameStormNtf>(), ""},
        {"a gift of defaults", Make<GiftInfo>(), Block("4A") + " " + Block("52")},
        {"a gift's price, cost and server flag", Make<GiftInfo>([](GiftInfo& m) {
             // Set first but written last: 98 01 is field 19, and it follows the cost, which is
             // field 29. Ahead of them stand the empty blocks 9 and 10, which a gift of defaults
             // writes too, and the price as field 18.
             m.useServerCfg = true;
             m.cost.push_back(Default<IDVal>());
             m.price = "p";
         }),
         Block("4A") + " " + Block("52") + " 92 01 01 70 " + Block("EA 01") + " 98 01 01"},
        {"a hero star gift of defaults", Make<HeroStarGiftInfo>(), Block("1A") + " " + Block("22")},
        {"no pop-up gifts", Make<PopWindowNtf>(), Block("0A")},
        {"a month card", Make<MonthCard>([](MonthCard& m) {
             // The three values use the numbers 1, 3 and 5. What arrives under 2 and 4 is covered
             // by a row in the reading table below.
             m.id = 1;
             m.invalidTime = 2;
             m.Received = true;
         }),
         "08 01 18 02 28 01"},
        {"a payment of one", Make<BuySuccessNtf>([](BuySuccessNtf& m) { m.currentPay = 1; }), "15 00 00 80 3F"},
        {"a locked growth fund",
         Make<UpdateGrowthFundNtf>([](UpdateGrowthFundNtf& m) { m.info = Default<GrowthFundAwardInfo>(); }),
         Block("12")},
        {"a speed-up of queue 300", Make<DiamondSpeedupReq>([](DiamondSpeedupReq& m) { m.queueID = 300; }), "08 AC 02"},
        {"a ranking of the key of defaults", Make<RankListReq>([](RankListReq& m) { m.key = Default<RankKey>(); }),
         Block("0A")},
        {"a ranking of an unnamed kind", Make<RankKey>([](RankKey& m) { m.typ = static_cast<RankType>(60); }), "08 3C"},
        {"no functions", Make<FunctionOpenNtf>(), Block("12") + " " + Block("1A") + " " + Block("22")},
        {"no guides", Make<GuideNtf>(), Block("0A") + " " + Block("12")},
        {"a box without rewards",
         Make<RewardsNtf>([](RewardsNtf& m) { m.showType = RewardShowType::RewardShowTypeBox; }), "10 01"},
        {"a command and its count", Make<GMReq>([](GMReq& m) { m.args = {"addworker", "3"}; }),
         "0A 09 61 64 64 77 6F 72 6B 65 72 0A 01 33"},
        {"a tip parameter of defaults", Make<TipParam>(), ""},
        {"a marquee without text", Make<MarqueeNtf>([](MarqueeNtf& m) { m.cfgID = 1; }), "08 01"},
        {"the player 5 no longer blocked", Make<PlayerChatBlockAck>([](PlayerChatBlockAck& m) { m.targetID = 5; }),
         "18 05"},
        {"a shop record", Make<ShopRecord>([](ShopRecord& m) {
             // The numbering starts at 2, so a record has no bytes under tag 08.
             m.cfgId = 1;
             m.count = 2;
             m.lastTime = 3;
         }),
         "10 01 18 02 20 03"},
        {"nobody blocked", Make<PlayerChatBlockListAck>(), Block("0A")},
        {"a purchase of one item", Make<ShopBuyAck>([](ShopBuyAck& m) { m.items.push_back(Default<IDVal>()); }),
         Block("12")},
        {"a story without plot", Make<Story>([](Story& m) { m.id = 1; }), "08 01"},
        {"no stories deleted", Make<StoryDelNtf>(), Block("0A")},
        {"a finished option", Make<PoltOption>([](PoltOption& m) { m.isFinish = true; }), "20 01"},
        {"a world trend quest", Make<TrendQuestChangedNtf>([](TrendQuestChangedNtf& m) {
             m.cfgID = 1;
             m.cnt = 2;
             // The enum value is sent as a plain varint, 3 in field 5. Count is field 4, and
             // number 3 is not used by these values.
             m.state = QuestState::QuestStateGotReward;
         }),
         "10 01 20 02 28 03"},
        {"a world trend of zeros", Make<WorldTrend>(), ""},
        {"no profiles asked for", Make<UnifyPlayerInfosReq>(), Block("0A")},
        {"the profile of 7", Make<UnifyPlayerInfosReq>([](UnifyPlayerInfosReq& m) {
             // A single identifier is packed as well: the tag, the length 81 and the one byte 07,
             // not 08 07.
             m.targetIDs = {7};
             m.clientSeqID = 1;
         }),
         "0A 81 80 80 80 00 07 10 01"},
        {"the heads of 300 and 5", Make<GetPlayerHeadInfoReq>([](GetPlayerHeadInfoReq& m) { m.targetID = {300, 5}; }),
         "0A 83 80 80 80 00 AC 02 05"},
        {"a new name", Make<ChangeNameReq>([](ChangeNameReq& m) { m.name = "abc"; }), "0A 03 61 62 63"},
        {"no name", Make<ChangeNameReq>(), ""},
        {"two free renames", Make<ChangeNameAck>([](ChangeNameAck& m) { m.freeChangeNameTimes = 2; }), "18 02"},
        {"no frames", Make<UnlockFrameListAck>(), Block("12")},
        {"the frame 4", Make<UnlockFrameListAck>([](UnlockFrameListAck& m) {
             m.current = 4;
             // The list is written with its length even for one frame. With no frames the block 12
             // stays and is empty, as the row above shows, while a current frame of 0 disappears.
             m.unlocked = {4};
         }),
         "08 04 12 81 80 80 80 00 04"},
        {"the profile of -1", Make<UnifyPlayerInfoReq>([](UnifyPlayerInfoReq& m) { m.targetID = -1; }),
         "08 FF FF FF FF FF FF FF FF FF 01"},
        {"an activation", Make<PersonalizeNtf>([](PersonalizeNtf& m) { m.cfgID = 7; }), "10 07"},
        {"a compensation", Make<PersonalizeNtf>([](PersonalizeNtf& m) {
             // CompensateType is 1 and so appears as 08 01. The activation row leaves the type at
             // its default and starts directly with 10 07.
             m.type = PersonalizeNtfType::CompensateType;
             m.cfgID = 7;
         }),
         "08 01 10 07"},
        {"thumbs-up on the home page", Make<ThumbsUpNumsReq>([](ThumbsUpNumsReq& m) { m.targetID = 9; }), "08 09"},
        {"thumbs-up in the arena", Make<ThumbsUpNumsReq>([](ThumbsUpNumsReq& m) {
             m.targetID = 9;
             m.tuType = ThumbsUpType::ThumbsUpArena;
         }),
         "08 09 10 02"},
        {"one thumbs-up", Make<ThumbsUpReq>([](ThumbsUpReq& m) {
             m.targetID = 9;
             m.tuNums = 1;
         }),
         "08 09 10 01"},
        {"no skins", Make<GetAllSkinAck>(), Block("22")},
        {"no skins changed", Make<SkinNtf>(), Block("1A")},
        {"a personalisation", Make<PersonalizeInfoAck>([](PersonalizeInfoAck& m) {
             // A map entry is a small message with the key in field 1 and the value in field 2.
             // Its length is 10, hence 8A: two bytes for the key, one for the value's tag, five
             // for the value's length and two for its content.
             m.personalizeCollection[3] = Make<PersonalizeInfo>([](PersonalizeInfo& i) { i.id = 3; });
         }),
         "0A 8A 80 80 80 00 08 03 12 82 80 80 80 00 08 03"},
        {"no buffs deleted", Make<BuffDeleteNtf>(), Block("0A")},
        {"no power", Make<PowerNtf>(), ""},
        {"a power of 300", Make<PowerNtf>([](PowerNtf& m) { m.power = 300; }), "08 AC 02"},
        {"an accepted friend", Make<FriendApplyOptReq>([](FriendApplyOptReq& m) { m.targetId = 5; }), "10 05"},
        {"a refused friend", Make<FriendApplyOptReq>([](FriendApplyOptReq& m) {
             // A refusal is 1 and is written. Accepting is the default in the row above and leaves
             // only the target, so a reader has to take a missing field 1 as acceptance.
             m.opt = RelationOpt::ApplyRefuse;
             m.targetId = 5;
         }),
         "08 01 10 05"},
        {"a removed friend", Make<FriendRemoveAck>([](FriendRemoveAck& m) { m.targetId = 5; }), "10 05"},
        {"a contacted friend", Make<FriendUpdateContactAck>([](FriendUpdateContactAck& m) { m.targetId = 5; }),
         "10 05"},
        {"a player of defaults", Make<PlayerQueryAck>([](PlayerQueryAck& m) { m.summary = Default<PlayerSummary>(); }),
         Block("12")},
        {"no friends", Make<FriendsListAck>(), ""},
        {"a friend of defaults",
         Make<FriendsListAck>([](FriendsListAck& m) { m.friendList.push_back(Default<Friend>()); }), Block("0A")},
        {"a friend's answer", Make<FriendApplyOptNtf>([](FriendApplyOptNtf& m) { m.targetId = 5; }), "10 05"},
        {"an unmuted chat", Make<ChatMuteNtf>(), ""},
        {"a custom room", Make<CreateChatRoomAck>([](CreateChatRoomAck& m) {
             // The room is nested with three scalars, fields 3, 8 and 9, of two bytes each, which
             // gives the length 86. Nothing is written for its name or members, which are left
             // empty.
             m.room = Make<ChatRoom>([](ChatRoom& r) {
                 r.isCustom = true;
                 r.CustomOwnerID = 5;
                 r.CustomMemberCount = 2;
             });
         }),
         "12 86 80 80 80 00 18 01 40 05 48 02"},
        {"a room's member after its scalars", Make<ChatRoom>([](ChatRoom& m) {
             // Set first but written last: the member list is field 11 and follows the name in
             // field 1 and the time in field 10. The name has a one-byte length, the member a
             // five-byte one.
             m.members.push_back(Default<PlayerSummary>());
             m.CreateTime = 1;
             m.roomName = "r";
         }),
         "0A 01 72 50 01 " + Block("5A")},
        {"the full room list, empty", Make<ChatRoomNtf>([](ChatRoomNtf& m) { m.fullUpdate = true; }), "10 01"},
        {"a room to delete", Make<DeleteChatRoomReq>([](DeleteChatRoomReq& m) { m.roomName = "r1"; }), "0A 02 72 31"},
        {"a broadcast under the empty key", Make<BroadcastMapsNtf>([](BroadcastMapsNtf& m) {
             // Lengths add up from the inside: the body's three bytes 12 01 78, then the value's
             // tag and five length bytes in front of them, make 9, hence 89 for the entry.
             m.content[""] = Make<Content>([](Content& c) { c.body = "x"; });
         }),
         "0A 89 80 80 80 00 12 83 80 80 80 00 12 01 78"},
    });

    // Input that the writer does not produce. Fields with an unknown number are skipped. A known
    // number with another wire type is skipped too: a packed list that arrives as the single
    // varint 08 05 stays empty. An enum value without a name is kept as its number.
    CheckRead({
        {"an unknown field of a profile", Make<PlayerDetail>([](PlayerDetail& m) { m.ThumbsUpNums = 1; }),
         "58 05 80 01 01"},
        {"a city in number order", Make<PlayerCityInfo>([](PlayerCityInfo& m) {
             // Holds the same values as the city in the written table, but the input is sorted by
             // number: 3, 4, 11. The reader must accept the fields in either order.
             m.level = 1;
             m.battleInfo = Default<BattleInfo>();
             m.ExtraBurnValue = 2;
         }),
         "1A 86 80 80 80 00 32 80 80 80 80 00 20 01 58 02"},
        {"a fort read as a flag", Make<FlagInfo>([](FlagInfo& m) {
             // The fort's bytes from the written table, decoded as a flag: total and arrivals have
             // the same numbers, 16 and 19, in both types.
             m.totalHP = 1;
             m.arrivedPlayerIDs = {7, 8};
         }),
         "80 01 01 9A 01 82 80 80 80 00 07 08"},
        {"a neutral fort read as a wonder", Make<WonderInfo>([](WonderInfo& m) {
             m.cfgID = 3;
             m.npcDead = true;
             // 1A 00 is a block of length 0. It must give a present message of defaults and not a
             // null pointer, and the fields after it must still be read.
             m.occupy = Default<UnionSimpleInfo>();
         }),
         "08 03 1A 00 20 01"},
        {"an unnamed kick-out reason",
         Make<KickoutNtf>([](KickoutNtf& m) { m.reason = static_cast<KickoutReason>(4); }), "08 04"},
        {"favourites under the number of the other replies", Make<CoordsFavoritesMarkAck>(), Block("0A", Block("12"))},
        {"favourites under the number of the marking reply", Make<CoordsFavoritesAck>(), Block("12", Block("12"))},
        {"paddle wheels sent unpacked", Make<PaddleWheelsNtf>(), "08 05"},
        {"an exploration unit not yet sent", Make<ExplorationUnitNtf>(), ""},
        {"recovered heroes under the request's number", Make<RecoverHeroSeriousAck>(), "0A 01 05"},
        {"a skill upgrade without hero", Make<HeroSkillUpgradeAck>([](HeroSkillUpgradeAck& m) { m.skillCfgId = 1; }),
         "20 01"},
        {"a gift bought, its first field unknown", Make<GiftBuyAck>([](GiftBuyAck& m) { m.cfgID = 7; }), "08 05 10 07"},
        {"a month card among unknown fields", Make<MonthCard>([](MonthCard& m) {
             // Fields 2 and 4 arrive as 10 09 and 20 09 between the known ones. Each has to be
             // skipped by exactly its own bytes, or the next tag would be read from the wrong
             // place.
             m.id = 1;
             m.invalidTime = 2;
             m.Received = true;
         }),
         "08 01 10 09 18 02 20 09 28 01"},
        {"a growth fund's diamonds, its first field unknown",
         Make<RecvGrowthFundAck>([](RecvGrowthFundAck& m) { m.diamond = 7; }), "08 05 10 07"},
        {"an unnamed fund state", Make<GrowthFundAwardInfo>([](GrowthFundAwardInfo& m) {
             // The 9 has no name in the enum but is kept as it came, neither turned into a default
             // nor refused.
             m.freeAwardStatus = static_cast<GrowthFundAwardStatus>(9);
         }),
         "08 09"},
        {"a red tip without name", Make<RedTip>([](RedTip& m) { m.num = 5; }), "10 05"},
        {"a shop record, its first field unknown", Make<ShopRecord>([](ShopRecord& m) { m.cfgId = 1; }), "08 09 10 01"},
        {"a world trend quest among unknown fields", Make<TrendQuestChangedNtf>([](TrendQuestChangedNtf& m) {
             // Fields 1 and 3 are skipped here. Their value 9 must not turn up in cfgID or cnt,
             // which have the numbers 2 and 4.
             m.cfgID = 1;
             m.cnt = 2;
         }),
         "08 09 10 01 18 09 20 02"},
        {"a player's head list, its first field unknown", Make<GetPlayerHeadInfoAck>(), "08 05"},
        {"a rename, its second field unknown", Make<ChangeNameAck>([](ChangeNameAck& m) { m.freeChangeNameTimes = 2; }),
         "10 05 18 02"},
        {"skins, their first field unknown", Make<GetAllSkinAck>(), "08 05"},
        {"a player without summary", Make<PlayerQueryAck>(), ""},
        {"a friend removed, its first field unknown", Make<FriendRemoveAck>([](FriendRemoveAck& m) { m.targetId = 5; }),
         "08 07 10 05"},
        {"a cross chat, its first field unknown", Make<CrossChatAck>(), "08 05"},
        {"a broadcast without content", Make<BroadcastMapsNtf>([](BroadcastMapsNtf& m) { m.content["k"] = nullptr; }),
         "0A 03 0A 01 6B"},
    });
}

// Rows for buildings, workers, assets, quests and activities. Maps are a main subject: an entry
// drops a key or value that is zero, and a null message value leaves only the key.
TEST(MessageBytes, CityAndActivityMessages)
{
    // Compare the two health rows: a value of defaults gives the key and an empty block 12, a null
    // value gives 08 05 alone. A map from number to number cannot show this difference, so a count
    // of 0 is sent as the key alone.
    CheckWritten({
        {"a pair of zeros in a list",
         Make<SupplyAssetsReq>([](SupplyAssetsReq& m) { m.assets.push_back(Default<IDVal>()); }), Block("0A")},
        {"a negative value", Make<IDVal>([](IDVal& m) { m.val = -1; }), "10 FF FF FF FF FF FF FF FF FF 01"},
        {"a new icon", Make<Icon>(), ""},
        {"a building of defaults",
         Make<CityPropertyUnion>([](CityPropertyUnion& m) { m.building = Default<CityBuildingProp>(); }), Block("0A")},
        {"no units removed", Make<RemoveCityUnitsNtf>(), Block("0A")},
        {"a unit without place or facing", Make<CityUnitInfo>([](CityUnitInfo& m) { m.unitID = 1; }), "08 01"},
        {"a building with the usual time limit", Make<CreateBuildingReq>([](CreateBuildingReq& m) {
             m.info = Default<CreateBuildingInfo>();
             // 30000 splits into groups of seven bits, lowest first: 48, 106 and 1. With the
             // continuation bit on the first two this gives B0 EA 01.
             m.timeout = 30000;
         }),
         Block("0A") + " 10 B0 EA 01"},
        {"a building at the origin", Make<CreateBuildingInfo>([](CreateBuildingInfo& m) { m.pos = Default<Coord>(); }),
         Block("12"), "12 00"},
        {"a building finished at level 0",
         Make<UpgradeBuildingFinishNtf>([](UpgradeBuildingFinishNtf& m) { m.buildingID = 5; }), "08 05"},
        {"a gathering without workers", Make<StartGatherMoveReq>([](StartGatherMoveReq& m) { m.gatherID = 3; }),
         "08 03"},
        {"a child gathering without workers", Make<OnlineChildGatherInfo>(), Block("12")},
        {"an amount of 0", Make<Asset>([](Asset& m) { m.ID = 1; }), "08 01"},
        {"no assets changed", Make<AssetChangeNtf>(), ""},
        {"a growth of zeros", Make<Asset>([](Asset& m) { m.grow = Default<AssetGrow>(); }), Block("1A")},
        {"a new battle room", Make<JoinBattleRoomReq>(), Block("12")},
        {"an action on its own place", Make<BattleAction>(), Block("22")},
        {"every chapter finished", Make<ChapterQuestNtf>([](ChapterQuestNtf& m) { m.isAllFinish = true; }), "20 01"},
        {"the reward of quest 0", Make<ChapterQuestDrawRewardReq>(), ""},
        {"a health of defaults",
         Make<WorkerHealthNtf>([](WorkerHealthNtf& m) { m.workers[5] = Default<WorkerHealthInfo>(); }),
         Block("0A", "08 05 " + Block("12"))},
        {"a health without value", Make<WorkerHealthNtf>([](WorkerHealthNtf& m) { m.workers[5] = nullptr; }),
         Block("0A", "08 05")},
        {"the state of worker 0", Make<WorkersStateNtf>([](WorkersStateNtf& m) {
             // The key 0 is dropped, so the entry holds only its value. The inner block takes 8
             // bytes, one tag, five length bytes and 08 01, and the entry's length is therefore
             // 88.
             m.workers[0] = Make<WorkerStateInfo>([](WorkerStateInfo& s) { s.specialState = 1; });
         }),
         Block("12", Block("12", "08 01"))},
        {"no comments", Make<WorkerCommentNtf>(), ""},
        {"no delegations deleted", Make<WorkerDelegatesDelNtf>(), Block("0A")},
        {"a delegation whose quest is empty",
         Make<WorkerDelegateInfo>([](WorkerDelegateInfo& m) { m.quest = Default<PlayerQuest>(); }), Block("1A")},
        {"no meal", Make<WorkerEatingReq>(), ""},
        {"no workers assigned", Make<WorkerAssignToBuildingReq>(), Block("12")},
        {"an assignment of defaults", Make<WorkerAssignedInfo>(), Block("1A")},
        {"a refused refugee",
         Make<MakeRefugeeDecisionReq>([](MakeRefugeeDecisionReq& m) { m.decision[5] = RefugeeDecisionType::Refuse; }),
         Block("0A", "08 05")},
        {"a fish without kills", Make<ForkSharkGameFinishReq>([](ForkSharkGameFinishReq& m) { m.killFishNum[3] = 0; }),
         Block("1A", "08 03")},
        {"a shark game of defaults", Make<ForkSharkGameFinishReq>(), ""},
        {"a distribution centre of defaults", Make<DistributionCenterInfoNtf>([](DistributionCenterInfoNtf& m) {
             // The nested info of defaults has no bytes of its own, so the outer message is a
             // single empty block.
             m.info = Default<DistributionCenterInfo>();
         }),
         Block("0A")},
        {"no fresh water", Make<FreshWaterInfoNtf>([](FreshWaterInfoNtf& m) { m.curFreshWaterNums[4] = 0; }),
         Block("0A", "08 04")},
        {"an output without value",
         Make<FreshWaterOutputNtf>([](FreshWaterOutputNtf& m) { m.outputInfo[4] = nullptr; }), Block("0A", "08 04")},
        {"no cooking", Make<DistributionCenterCookingReq>(), ""},
        {"the list in detail", Make<ActvListReq>([](ActvListReq& m) { m.detail = true; }), "08 01"},
        {"an activity's info", Make<ActvInfoAck>([](ActvInfoAck& m) { m.actvID = 5; }), "10 05"},
        {"a ranking to place 100", Make<ActvRankListReq>([](ActvRankListReq& m) { m.endPos = 100; }), "20 64"},
        {"a rank of defaults",
         Make<ActvRankListAck>([](ActvRankListAck& m) { m.items.push_back(Default<RankItem>()); }), Block("22")},
        {"an exchange's award before its activity", Make<ActvExchangeAck>([](ActvExchangeAck& m) {
             // The order of the assignments plays no part: the award in field 2 is written before
             // the activity in field 3.
             m.actvID = 7;
             m.awards.push_back(Default<IDVal>());
         }),
         Block("12") + " 18 07"},
        {"a charge rank's score reward",
         Make<ActvChargeRankGotScoreRewardAck>([](ActvChargeRankGotScoreRewardAck& m) { m.actvID = 7; }), "08 07"},
        {"a sign-in", Make<ActvSignInAck>([](ActvSignInAck& m) { m.actvID = 7; }), "10 07"},
        {"every war-order reward", Make<ActvWarOrderGotRewardReq>([](ActvWarOrderGotRewardReq& m) { m.isAll = true; }),
         "20 01"},
        {"an exchange of no times", Make<ActvExchangeReq>([](ActvExchangeReq& m) { m.exchangeCfgID = 1; }), "10 01"},
        {"no chests", Make<ActvCalChestRewardReq>(), Block("12")},
        {"the chests 1 and 2", Make<ActvCalChestRewardReq>([](ActvCalChestRewardReq& m) { m.chestID = {1, 2}; }),
         Block("12", "01 02")},
        {"no quest reward", Make<ActvComQuestRewardAck>(), ""},
        {"a paid battle-pass reward", Make<ActvBatpassRewardReq>([](ActvBatpassRewardReq& m) {
             // The values are fields 1 and 3. Nothing appears under number 2, because what is left
             // at its default is not sent.
             m.actvID = 1;
             m.cfgID = 3;
         }),
         "08 01 18 03"},
        {"a commander stage of defaults", Make<CommanderStageCfg>(), Block("5A")},
        {"a commander quest of defaults", Make<CommanderQuestCfg>(), Block("22")},
        {"a commander score of defaults", Make<CommanderScoreCfg>(), Block("2A")},
        {"a score stage of defaults", Make<ScoreStage>(), ""},
        {"a commander quest's level between stage and display", Make<CommanderQuestCfg>([](CommanderQuestCfg& m) {
             // The stage is field 3 and the display field 5. Between them stands block 22, field
             // 4, which is written although it is empty.
             m.StageID = 1;
             m.DIsplayID = 2;
         }),
         "18 01 " + Block("22") + " 28 02"},
        {"a commander quest in state 7", Make<CommanderQuest>([](CommanderQuest& m) { m.State = 7; }), "10 07"},
        {"an activity in an unnamed state", Make<Actv>([](Actv& m) { m.state = static_cast<ActvState>(9); }), "40 09"},
        {"an exchange with its row alone", Make<ActvExchangeCfg>([](ActvExchangeCfg& m) { m.cfgID = 1; }), "08 01"},
        {"a war order whose box comes before its unlock", Make<ActvTmplWarOrderNtf>([](ActvTmplWarOrderNtf& m) {
             // The empty blocks 7 and 8 come first, then the two flags as 60 01 and 58 01, so
             // field 12 goes out before field 11.
             m.unlock = true;
             m.isGotBox = true;
         }),
         Block("3A") + " " + Block("42") + " 60 01 58 01"},
        {"no quests finished", Make<ActvQuestFinishNtf>(), Block("12"), "12 00"},
        {"a log-in reward not yet taken", Make<ActvLoginNtf>([](ActvLoginNtf& m) { m.rewards[3] = false; }),
         Block("1A", "08 03")},
        {"a turntable without info", Make<ActvTurnTableNtf>([](ActvTurnTableNtf& m) { m.actvID = 1; }), "08 01"},
    });

    // Rows about input of another shape: numbers that come singly where a packed list belongs, a
    // block where a number belongs, and fields that repeat or arrive mixed. A worker's field 2
    // sent as a block, 12 01 05, is passed over by its length, and field 3 behind it is still
    // read.
    CheckRead({
        {"an icon of an unnamed kind", Make<Icon>([](Icon& m) { m.iconType = static_cast<MailIconType>(7); }), "08 07"},
        {"unit identifiers sent unpacked", Make<RemoveCityUnitsNtf>(), "08 05"},
        {"worker identifiers sent unpacked", Make<OnlineChildGatherInfo>(), "10 05"},
        {"a worker's unit as a block", Make<WorkerStateInfo>([](WorkerStateInfo& m) { m.workType = 2; }),
         "12 01 05 18 02"},
        {"assigned workers sent unpacked", Make<WorkerAssignedInfo>(), "18 05"},
        {"a refugee without decision",
         Make<MakeRefugeeDecisionReq>([](MakeRefugeeDecisionReq& m) { m.decision[5] = RefugeeDecisionType::Refuse; }),
         "0A 02 08 05"},
        {"an activity's info under the request's number", Make<ActvInfoAck>(), "08 05"},
        {"a rank element of length 0",
         Make<ActvRankListAck>([](ActvRankListAck& m) { m.items.push_back(Default<RankItem>()); }), "22 00"},
        {"a war order's experience, its first field unknown", Make<ActvWarOrderGotExpAck>(), "08 07"},
        {"a war-order reward of all",
         Make<ActvWarOrderGotRewardReq>([](ActvWarOrderGotRewardReq& m) { m.isAll = true; }), "20 01"},
        {"chests sent unpacked", Make<ActvCalChestRewardReq>(), "10 01 12 00"},
        {"a turntable twice", Make<ActvTurntableDrawAck>([](ActvTurntableDrawAck& m) {
             // Field 2 arrives twice. What remains is a turntable with freeTimes 2 alone, and
             // nothing of the 10 01 from the first block may show.
             m.turntableInfo = Make<ActvTurntablenfo>([](ActvTurntablenfo& i) { i.freeTimes = 2; });
         }),
         "12 02 10 01 12 02 18 02"},
        {"turntable rewards in their order", Make<ActvTurntableRewardAck>([](ActvTurntableRewardAck& m) {
             // The input alternates between the lists: an award, a reaward, an award. Elements of
             // one list need not stand next to each other, and the awards 1 and 2 keep the order
             // in which they arrived.
             m.reawards.push_back(Default<CumTurntableAwardInfo>());
             m.awards.push_back(Make<IDVal>([](IDVal& v) { v.id = 1; }));
             m.awards.push_back(Make<IDVal>([](IDVal& v) { v.id = 2; }));
         }),
         "1A 02 08 01 12 00 1A 02 08 02"},
        {"a quest with an unknown seventh field", Make<ActvQuest>([](ActvQuest& m) {
             // Field 7 comes as a block, 3A 02 08 01, and is skipped by its length, so the 08 01
             // inside it is not taken for a field of the quest. Then 42 00 adds one reward of
             // defaults.
             m.cfgID = 1;
             m.rewards.push_back(Default<IDVal>());
         }),
         "08 01 3A 02 08 01 42 00"},
        {"an activity with its state alone", Make<Actv>([](Actv& m) { m.state = ActvState::ActvStateEnd; }), "40 03"},
        {"score rewards sent unpacked", Make<ActvTmplChargeRankNtf>(), "28 05"},
        {"a calendar quest with an unknown seventh field", Make<CalendarQuestCfg>([](CalendarQuestCfg& m) {
             // Here the unknown seventh field is a plain varint, 38 05, so skipping goes by its
             // wire type and not by a length. The reward and the text after it must still arrive.
             m.rewards.push_back(Default<IDVal>());
             m.QuestDes = "q";
         }),
         "38 05 42 00 4A 01 71"},
    });
}

// Rows for unions, rallies, the world map and the throne. Many of them also give the compact form,
// so reading is tried with one-byte lengths as well as with the five-byte ones.
TEST(MessageBytes, UnionAndWorldMapMessages)
{
    // The third string of a row is for reading only. For an empty list that is 12 00 against 12 80
    // 80 80 80 00: both must decode to the same message, and both are written again in the long
    // form.
    CheckWritten({
        {"no recommended unions", Make<RecommendUnionAck>(), Block("12"), "12 00"},
        {"a union and an application", Make<RecommendUnionAck>([](RecommendUnionAck& m) {
             // The application list is field 2 and packed, 81 80 80 80 00 and then 05, while the
             // compact form needs only 01 05. The union is field 1 and goes first, although it is
             // set second.
             m.applied = {5};
             m.result.push_back(Default<UnionInfo>());
         }),
         Block("0A") + " " + Block("12", "05"), "0A 00 12 01 05"},
        {"no players recommended", Make<UnionInviteRecommendPlayerAck>(), Block("12"), "12 00"},
        {"a union joined by creation", Make<QuickJoinUnionAck>([](QuickJoinUnionAck& m) {
             m.unionID = 7;
             // The values have the numbers 2 and 3. A first field is skipped when read, as a row
             // of the reading table shows with 08 07.
             m.isCreated = true;
         }),
         "10 07 18 01"},
        {"a union that needs applications", Make<CreateUnionReq>([](CreateUnionReq& m) { m.needApply = true; }),
         "28 01"},
        {"open to all", Make<UpdateUnionJoinConditionReq>(), ""},
        {"a nickname", Make<UpdateUnionNickNameReq>([](UpdateUnionNickNameReq& m) { m.name = "ab"; }), "0A 02 61 62"},
        {"a name", Make<UpdateUnionNameReq>([](UpdateUnionNameReq& m) { m.name = "ab"; }), "0A 02 61 62"},
        {"a flag of the top bit", Make<UpdateUnionFlagReq>([](UpdateUnionFlagReq& m) { m.flag = 1U << 31; }),
         "08 80 80 80 80 08"},
        {"no players invited", Make<QueryPlayerInviteJoinUnionAck>(), Block("12"), "12 00"},
        {"a player not found", Make<QueryPlayerAck>([](QueryPlayerAck& m) { m.queryName = "ab"; }), "1A 02 61 62"},
        {"a coordinate outside the union's area", Make<CoordIsUnionAreaAck>([](CoordIsUnionAreaAck& m) {
             // Both values of the coordinate are set, so the body is 08 03 10 04 and its length
             // 84, or 04 in the compact form. The flag for the area is false and is not written,
             // which is the whole answer for a place outside.
             m.coord = Make<Coord>([](Coord& c) {
                 c.X = 3;
                 c.Z = 4;
             });
         }),
         Block("12", "08 03 10 04"), "12 04 08 03 10 04"},
        {"a coordinate inside it", Make<CoordIsUnionAreaAck>([](CoordIsUnionAreaAck& m) {
             // Now the flag appears as 08 01 in front of the coordinate. Z stays 0 and is dropped,
             // so the coordinate shrinks to 08 03.
             m.isUnionArea = true;
             m.coord = Make<Coord>([](Coord& c) { c.X = 3; });
         }),
         "08 01 " + Block("12", "08 03"), "08 01 12 02 08 03"},
        {"a batch invitation", Make<UnionInviteReq>([](UnionInviteReq& m) { m.batch = true; }), "10 01"},
        {"no help", Make<SupportUnionHelpReq>(), Block("0A"), "0A 00"},
        {"help for the queues 1 and 300",
         Make<SupportUnionHelpReq>([](SupportUnionHelpReq& m) { m.queueIDs = {1, 300}; }), Block("0A", "01 AC 02"),
         "0A 03 01 AC 02"},
        {"a kick-out setting of defaults for rank 0",
         Make<UnionMemberKickOutSettingReq>(
             [](UnionMemberKickOutSettingReq& m) { m.settings[0] = Default<UnionKickSetting>(); }),
         Block("0A", Block("12")), "0A 02 12 00"},
        {"promotions closed", Make<UnionPromotionOpenReq>(), ""},
        {"the altar full", Make<UnionAltarAck>([](UnionAltarAck& m) { m.hasMaxArrived = true; }), "18 01"},
        {"an altar", Make<UnionAltarAck>([](UnionAltarAck& m) { m.Altars[1] = 2; }), Block("0A", "08 01 10 02"),
         "0A 04 08 01 10 02"},
        {"a donation of nothing", Make<UnionDonateReq>([](UnionDonateReq& m) { m.cost[3] = 0; }), Block("0A", "08 03"),
         "0A 02 08 03"},
        {"a donation of 100", Make<UnionDonateReq>([](UnionDonateReq& m) { m.cost[3] = 100; }),
         Block("0A", "08 03 10 64"), "0A 04 08 03 10 64"},
        {"a donation of diamonds", Make<UnionTechDonateD2Req>([](UnionTechDonateD2Req& m) {
             m.groupId = 2;
             // Diamonds are 1 and are written as 10 01. The next row donates coins, the default,
             // and sends the group alone.
             m.dTyp = DonateType::DonateTypeDiamond;
         }),
         "08 02 10 01"},
        {"a donation of coins", Make<UnionTechDonateD2Req>([](UnionTechDonateD2Req& m) { m.groupId = 2; }), "08 02"},
        {"no pushes", Make<UnionMemberMessagePushReq>([](UnionMemberMessagePushReq& m) { m.targetId = 9; }), "08 09"},
        {"a fort built", Make<UnionFortBuildAck>([](UnionFortBuildAck& m) { m.id = 5; }), "20 05"},
        {"a fort's place between its row and its id", Make<UnionFortBuildAck>([](UnionFortBuildAck& m) {
             // The three are set in the reverse of their order on the wire, where the row number
             // is field 2, the place field 3 and the identifier field 4.
             m.id = 5;
             m.pos = Default<Coord>();
             m.cfgID = 1;
         }),
         "10 01 " + Block("1A") + " 20 05"},
        {"no gifts to receive", Make<ReceiveNormalGiftReq>(), Block("0A"), "0A 00"},
        {"no gifts received", Make<ReceiveNormalGiftAck>(), Block("12"), "12 00"},
        {"chapter rewards", Make<UnionTaskAck>([](UnionTaskAck& m) {
             // The entries come out as 4 and then 0, in the order they were put in and not by
             // rising key. Each drops its zero half: the first has no value because the state None
             // is 0, the second has no key and gives 10 01.
             m.chapterRewards[4] = UnionTaskAwardState::UnionTaskAwardStateNone;
             m.chapterRewards[0] = UnionTaskAwardState::UnionTaskAwardStateCanGet;
         }),
         Block("0A", "08 04") + " " + Block("0A", "10 01"), "0A 02 08 04 0A 02 10 01"},
        {"no coin limit reason", Make<UnionCoinLimitsReq>(), ""},
        {"no rally-up", Make<GetUnionRallyUpAck>(), ""},
        {"a wonder not open", Make<UnionWonder>([](UnionWonder& m) { m.cfgID = 1; }), "08 01"},
        {"a rally-up without place", Make<UnionRallyUpInfo>([](UnionRallyUpInfo& m) { m.unitID = 1; }), "08 01"},
        {"a donation log", Make<UnionAssetLog>(), Block("2A"), "2A 00"},
        {"a growth and a discount", Make<UnionAsset>([](UnionAsset& m) { m.growVal = 1; }),
         "11 00 00 00 00 00 00 F0 3F"},
        {"a union's power rank", Make<UnionInfo>([](UnionInfo& m) { m.powerRank = 1; }), "80 01 01"},
        {"a battle without defender", Make<UnionWarBattle>([](UnionWarBattle& m) { m.createTs = 1; }), "08 01"},
        {"an idle rally", Make<UnionWarRally>([](UnionWarRally& m) {
             // Fields 16 and 17 have two-byte tags: 80 01 is 128 and 88 01 is 136.
             m.targetLv = 1;
             m.readyEndTs = 2;
         }),
         "80 01 01 88 01 02"},
        {"a record without result", Make<UnionWarRecord>([](UnionWarRecord& m) { m.battleEndTs = 1; }), "08 01"},
        {"a union joined", Make<JoinUnionNtf>([](JoinUnionNtf& m) { m.name = "n"; }), "82 02 01 6E"},
        {"a union left", Make<QuitUnionNtf>([](QuitUnionNtf& m) { m.name = "n"; }), "82 02 01 6E"},
        {"a union of defaults", Make<UnionNtf>(), ""},
        {"a union's disbanding", Make<UnionNtf>([](UnionNtf& m) { m.disbandTimestamp = 1; }), "80 01 01"},
        {"a fort and a deletion", Make<UnionFortNtf>([](UnionFortNtf& m) {
             // The fort goes first with length 87, the seven bytes of its own empty field 19, and
             // the deleted identifier follows as field 2.
             m.delID = 5;
             m.fort = Default<FortInfo>();
         }),
         std::string("0A 87 80 80 80 00 9A 01 ") + kEmpty + " 10 05"},
        {"no entities deleted", Make<EntitiesNtf>(), Block("12") + " " + Block("1A"), "12 00 1A 00"},
        {"no areas", Make<AreaNtf>(), Block("0A") + " " + Block("12"), "0A 00 12 00"},
        {"a view of the origin", Make<WildMapViewReq>([](WildMapViewReq& m) { m.centerPos = Default<Coord>(); }),
         Block("0A"), "0A 00"},
        {"kill orders not given", Make<KillNpcByLevel>([](KillNpcByLevel& m) { m.killOrder[5] = false; }),
         Block("0A", "08 05"), "0A 02 08 05"},
        {"an order without value", Make<KillOrderNtf>([](KillOrderNtf& m) { m.order[3] = nullptr; }),
         Block("0A", "08 03"), "0A 02 08 03"},
        {"a log argument's signs", Make<BLogArg>([](BLogArg& m) {
             // These integers are zigzag coded, which keeps small negative numbers short: -1
             // becomes 1 and 1 becomes 2. So the type is 08 01 and i32v is 10 02, while -1 in an
             // ordinary varint field, as in the negative value of the city test, takes ten bytes.
             m.type = -1;
             m.i32v = 1;
             m.i64v = -1;
             m.fltv = 1.5F;
         }),
         "08 01 10 02 18 01 25 00 00 C0 3F"},
        {"no cities teleported out", Make<TeleportCityOutNtf>(), Block("0A"), "0A 00"},
        {"a teleport of no kind", Make<TeleportCityReq>(), ""},
        {"a march to the origin", Make<NewTroopReq>([](NewTroopReq& m) { m.endCoord = Default<Coord>(); }), Block("1A"),
         "1A 00"},
        {"an automatic rally of defaults", Make<RallyAutoUpdateReq>(), Block("0A") + " " + Block("1A"), "0A 00 1A 00"},
        {"a rally status of defaults", Make<RallyAutoStatus>(), Block("1A") + " " + Block("32"), "1A 00 32 00"},
        {"a rally tip of defaults", Make<RallyTip>(), Block("12"), "12 00"},
        {"a cancelled rally", Make<RallyDelNtf>([](RallyDelNtf& m) { m.rallyTroopID = 5; }), "08 05"},
        {"a sign added without sign", Make<SignNtf>(), ""},
        {"a sign without remark", Make<Sign>([](Sign& m) { m.ID = 1; }), "08 01"},
        {"no signs", Make<GetAllSignAck>(), ""},
        {"a wonder not open", Make<WonderDetailAck>([](WonderDetailAck& m) { m.ID = 1; }), "10 01"},
        {"a gathering point of nothing left",
         Make<NpcGatherableDetailAck>([](NpcGatherableDetailAck& m) { m.remain = Default<IDVal>(); }), Block("2A"),
         "2A 00"},
        {"no neutral forts found", Make<SearchNeutralFortAck>(), ""},
        {"a kill award not to be had", Make<ThroneWarAwardDetail>(), ""},
        {"a throne with a king of defaults",
         Make<ActvThroneWar>([](ActvThroneWar& m) { m.king = Default<ThroneKingInfo>(); }), Block("5A"), "5A 00"},
        {"no gifts left", Make<ThroneWarGiftStateAck>([](ThroneWarGiftStateAck& m) { m.leftCount[0] = 5; }),
         Block("0A", "10 05"), "0A 02 10 05"},
        {"an officer without nickname", Make<ThroneWarOfficer>([](ThroneWarOfficer& m) { m.id = 1; }), "10 01"},
        {"no official post", Make<KingWarOfficalNtf>(), ""},
    });

    // Two rows swap a request and its reply: the settings have number 1 in one and number 2 in the
    // other, so each type ignores the other's bytes. A map entry without a value, 12 02 08 03,
    // keeps its key 3 with a null pointer, and an entry of length 0 in a map of numbers gives the
    // key 0 with the value 0.
    CheckRead({
        {"a union joined, its first field unknown", Make<QuickJoinUnionAck>(), "08 07"},
        {"a class adjusted, its first field unknown", Make<UnionMemberClassAdjustAck>(), "08 05"},
        {"a coordinate answer without coordinate", Make<CoordIsUnionAreaAck>(), "08 00"},
        {"a kick-out setting without value",
         Make<UnionMemberKickOutSettingAck>([](UnionMemberKickOutSettingAck& m) { m.settings[3] = nullptr; }),
         "12 02 08 03"},
        {"a request's settings read as the reply", Make<UnionMemberKickOutSettingAck>(), "0A 02 08 03"},
        {"a reply's settings read as the request", Make<UnionMemberKickOutSettingReq>(), "12 02 08 03"},
        {"an unnamed donation",
         Make<UnionTechDonateD2Req>([](UnionTechDonateD2Req& m) { m.dTyp = static_cast<DonateType>(5); }), "10 05"},
        {"gifts sent unpacked", Make<ReceiveNormalGiftReq>(), "08 05"},
        {"received gifts sent unpacked", Make<ReceiveNormalGiftAck>(), "10 05"},
        {"a war list, its first field unknown", Make<GetUnionWarAck>(), "08 05"},
        {"a wonder list, its first field unknown", Make<UnionWonderListAck>(), "08 05"},
        {"log arguments sent unpacked", Make<UnionAssetLog>(), "28 05"},
        {"a union with its id alone", Make<UnionInfo>([](UnionInfo& m) { m.ID = 1; }), "08 01"},
        {"a land of length 0", Make<UnionLandsNtf>([](UnionLandsNtf& m) { m.lands.push_back(Default<LandInfo>()); }),
         "0A 00"},
        {"deleted entities sent unpacked", Make<EntitiesNtf>(), "10 05"},
        {"a scouted hero's unknown second field", Make<ScoutHeroInfo>([](ScoutHeroInfo& m) { m.level = 2; }),
         "10 05 18 02"},
        {"a teleport of an unnamed kind",
         Make<TeleportCityReq>([](TeleportCityReq& m) { m.type = static_cast<TeleportType>(2); }), "10 02"},
        {"a city's detail among unknown fields",
         Make<PlayerCityDetailAck>([](PlayerCityDetailAck& m) { m.curValue = 1; }), "08 05 20 01 30 05 38 05"},
        {"a march answer, its first field unknown", Make<NewTroopAck>([](NewTroopAck& m) {
             // The first field is skipped, and the action is then taken from field 2 and the troop
             // from field 3. A cast gives the expected action as the plain number 1.
             m.action = static_cast<MarchAct>(1);
             m.troopID = 7;
         }),
         "08 05 10 01 18 07"},
        {"rally members sent unpacked", Make<RallyTip>(), "10 05"},
        {"a tip of length 0", Make<RallyTipNtf>([](RallyTipNtf& m) { m.troops.push_back(Default<RallyTip>()); }),
         "0A 00"},
        {"a neutral fort's unknown fifth field", Make<NeutralFortDetailAck>([](NeutralFortDetailAck& m) {
             // Field 5 arrives as 28 09 and must be dropped without disturbing its neighbours 6
             // and 7, the count and the flag.
             m.reinforceCnt = 2;
             m.npcDead = true;
         }),
         "28 09 30 02 38 01"},
        {"an award's index as a block", Make<ThroneWarAwardReq>([](ThroneWarAwardReq& m) { m.ID = 1; }),
         "08 01 12 01 05"},
        {"a gift count of zeros", Make<ThroneWarGiftStateAck>([](ThroneWarGiftStateAck& m) { m.leftCount[0] = 0; }),
         "0A 00"},
    });
}

} // namespace
} // namespace cspb
