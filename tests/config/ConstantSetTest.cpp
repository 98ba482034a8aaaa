/*
 * Named constants, stored as texts and parsed by the type of their accessor, are checked along
 * with the stores that hold them. Small sets are built in memory through SetOf; the others come
 * from baked tables on disk, reached by the global instances or by a separate Database. Parsing
 * happens per constant, so a bad text fails its own accessor and leaves the rest of the set
 * usable.
 */
#include "base/text/FormatError.h"
#include "config/store/Database.h"
#include "config/tables/battle.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/constants.h"
#include "config/tables/errors.h"
#include "config/tables/storm.h"
#include "config/writer/ConfigWriter.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"

#include <gmock/gmock.h>

namespace Cfg {
namespace {

using testing::ElementsAre;

// The texts pass through the real writer and back, so keys and values reach the set exactly as
// given, spaces included.
template <class Set>
Set SetOf(const std::vector<std::pair<std::string, std::string>>& texts)
{
    return Set(BytesSource(WriteTexts(texts)));
}

TEST(ConstantSet, EachConstantIsParsedByItsTypeAndKept)
{
    // Numbers may carry spaces and a plus sign, but a string keeps its spaces. 1m30s is 60,000 +
    // 30,000 milliseconds, and a key without an accessor does no harm.
    const auto city = SetOf<XCfg::ConstCity>({{"CookFoodNum", " +7 "},
                                              {"CookInterval", "1m30s"},
                                              {"CookFoodCost", "1,2@3,4"},
                                              {"WorkerBubbleSleepCD", "[5,9]"},
                                              {"IndexBgmName", " calm "},
                                              {"FteWorkerID", "8@9"},
                                              {"NoSuchConstant", "x"}});
    EXPECT_EQ(city.CookFoodNum(), 7);
    EXPECT_EQ(city.CookInterval(), 90'000);
    EXPECT_EQ(city.CookFoodCost().at(1).Val, 4);
    // Equal addresses show that the list is parsed once and then kept, so references to it stay
    // good while the set lives.
    EXPECT_EQ(&city.CookFoodCost(), &city.CookFoodCost());
    EXPECT_EQ(city.WorkerBubbleSleepCD(), Range<int>(5, 9));
    EXPECT_EQ(city.IndexBgmName(), " calm ");
    EXPECT_THAT(city.FteWorkerID(), ElementsAre(8, 9));
}

TEST(ConstantSet, ABadConstantFailsAloneAndEveryTime)
{
    // Group separators, hex, fractions and trailing letters are refused, as is 2147483648, one
    // above the largest 32-bit integer. The second call must throw again instead of returning a
    // half-made value.
    for (const char* text : {"", "1,000", "0x10", "1.5", "12a", "2147483648"}) {
        const auto queues = SetOf<XCfg::QueueType>({{"Build", text}, {"Research", "2"}});
        EXPECT_THROW(queues.Build(), FormatError) << text;
        EXPECT_THROW(queues.Build(), FormatError) << text;
        EXPECT_EQ(queues.Research(), 2);
    }
    // This constant is 16 bits wide: 32768 is one above its largest value.
    EXPECT_THROW(SetOf<XCfg::CityGridAttrType>({{"BLOCK", "32768"}}).BLOCK(), FormatError);
}

TEST(ConstantSet, KeysAreExactAndMayDifferFromTheNames)
{
    // A key that is absent throws out_of_range, unlike a bad text, which throws FormatError.
    // None() looks for a key other than "None", so the entry given here does not serve it.
    const auto attacks = SetOf<XCfg::StormGameAttackType>({{"hitWater", "3"}, {"None", "0"}});
    EXPECT_EQ(attacks.HitWater(), 3);
    EXPECT_THROW(attacks.None(), std::out_of_range);

    // The space at the end belongs to the key; without it the constant is not found.
    EXPECT_EQ(SetOf<XCfg::BattleBuffType>({{"HpTriggerRecover ", "2"}}).HpTriggerRecover(), 2);
    EXPECT_THROW(SetOf<XCfg::BattleBuffType>({{"HpTriggerRecover", "2"}}).HpTriggerRecover(), std::out_of_range);
}

TEST(ConstantSet, AMissingFileFailsUntilItAppears)
{
    test::ExpectError("Load config Config/ErrCode.bytes bytes failed!");
    EXPECT_THROW(XCfg::ErrCode::I(), std::runtime_error);

    const test::BakedTables tables("");
    // Holding the set in a Ptr keeps it alive through Clear. RoomIsFull is read from it for the
    // first time only afterwards, so the old set must still be able to parse, while I() loads a
    // new one.
    const Ptr<const XCfg::ErrCode> first = &XCfg::ErrCode::I();
    EXPECT_EQ(first->ErrCodeSuccess(), 0);
    EXPECT_EQ(first->QueueBeUsed(), 1013);
    EXPECT_EQ(first->ErrCodeNoThisPlayer(), 1875);
    EXPECT_EQ(&XCfg::ErrCode::I(), first.Get());
    XCfg::ErrCode::Clear();
    EXPECT_EQ(first->RoomIsFull(), 1002);
    EXPECT_NE(&XCfg::ErrCode::I(), first.Get());
    EXPECT_EQ(XCfg::ErrCode::I().RoomIsFull(), 1002);
}

TEST(ConstantSet, TheSampleValuesAreCompleteAndEachEnumerationIsDistinct)
{
    const test::BakedTables tables("");
    ASSERT_EQ(AllSets().size(), 73);
    for (const SetType* type : AllSets()) {
        const ConstantSet set(*type);
        std::set<int32_t> numbers;
        for (size_t i = 0; i < type->Constants.size(); ++i) {
            // Reading every value also proves that each one parses. Constants that are not 32-bit
            // integers give null here, and sets whose names start with "Const" are left out
            // because their numbers may repeat.
            const auto* number = std::any_cast<int32_t>(&set.ValueAt(i));
            if (number && !type->Name.starts_with("Const")) {
                EXPECT_TRUE(numbers.insert(*number).second) << type->Name << "." << type->Constants[i].Name;
            }
        }
    }
}

TEST(Database, ReadsAFolderOnAnotherThreadApartFromTheGame)
{
    const test::BakedTables tables("table Queue: {4: {Typ: QueueType.Research}}");
    Database database(FolderSource(tables.Options().OutputFolder));
    Ptr<XCfg::Queue> row;
    // The join ends the thread before row is read below, so the two threads never touch it at
    // once.
    std::jthread([&] {
        row = database.Rows<XCfg::Queue>().Get(4);
        EXPECT_EQ(row->Typ, database.Set<XCfg::QueueType>().Research());
    }).join();

    // The database returns the row object it made on the other thread, while the game's global
    // table has a separate one.
    EXPECT_EQ(database.Rows<XCfg::Queue>().Get(4), row);
    EXPECT_NE(XCfg::Queue::I().Get(4), row);
}

} // namespace
} // namespace Cfg
