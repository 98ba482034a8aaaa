/*
 * Runs the schema of the tables against their bytes. The central test fills rows with seeded
 * values, writes them with WriteTable, reads them back through a Table and compares the texts that
 * Described builds. FillSeeded and Described both walk a row by its list of fields, so they need
 * no code for a particular table. The other tests pin down the exact bytes of one row, the lookup
 * of tables and fields by name, and the numbers that condition and event sources report.
 */
#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/random/RandomGenerator.h"
#include "config/codec/ValueCodec.h"
#include "config/schema/VisitScalar.h"
#include "config/tables/city.h"
#include "config/tables/conditions.h"
#include "config/tables/events.h"
#include "config/tables/policies.h"
#include "config/writer/ConfigWriter.h"

#include <gmock/gmock.h>

namespace Cfg {
namespace {

constexpr int kDeepestList = 3;

template <class T>
T Seeded(RandomGenerator& random)
{
    const auto number = static_cast<int32_t>(random.NextBits());
    if constexpr (std::is_same_v<T, bool>) {
        return number % 2 != 0;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "海 " + std::to_string(number);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return {random.Value(), random.Value()};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return {random.Value(), random.Value(), random.Value()};
    } else {
        // Halving comes first so that adding 9 cannot overflow: 2147483647 gives the bounds
        // 1073741823 and 1073741832. The lower bound stays below the upper one, for negative
        // numbers too.
        return {number / 2, number / 2 + 9, number % 2 != 0, number % 3 != 0};
    }
}

// Fills a value in place, descending into list elements and fields. Only lists raise the depth:
// those at depth 3 stay empty, which ends the recursion for a type that holds lists of itself.
void FillSeeded(ValueRef value, RandomGenerator& random, int listDepth = 0)
{
    for (int left = value.IsList() && listDepth < kDeepestList ? random.Range(1, 4) : 0; left > 0; --left) {
        FillSeeded(value.Append(), random, listDepth + 1);
    }
    for (const FieldType& field : value.Type().Fields) {
        FillSeeded(value.Field(field), random, listDepth);
    }
    VisitScalar(value, [&]<class T>(T& scalar) { scalar = Seeded<T>(random); });
}

std::string Described(ValueRef value)
{
    std::string text = value.ToString() + "(";
    for (size_t i = 0; i < value.Size(); ++i) {
        text += Described(value.At(i));
    }
    for (const FieldType& field : value.Type().Fields) {
        text += std::string(field.Name) + "=" + Described(value.Field(field));
    }
    return text + ")";
}

/// Opens the lookups that each container wraps in its own `GroupBy`.
class AnyTable : public Table
{
public:
    using Table::IdsInIndex;
    using Table::Table;
};

TEST(Schema, EveryTableReadsBackWhatWasWritten)
{
    ASSERT_EQ(AllTables().size(), 82);
    // The fixed seed repeats the same rows in each run. The checks below rely on the two rows of a
    // table having different Ids and index keys.
    RandomGenerator random(1);
    int indexed = 0;
    for (const TableType* type : AllTables()) {
        SCOPED_TRACE(type->Name);
        const std::vector<Ptr<ICfg>> rows = {type->NewRow(), type->NewRow()};
        for (const Ptr<ICfg>& row : rows) {
            FillSeeded(row->AsValue(), random);
        }
        AnyTable table(*type, BytesSource(WriteTable(*type, rows)));
        for (const Ptr<ICfg>& row : rows) {
            EXPECT_EQ(Described(table.GetRow(IdOf(*row))->AsValue()), Described(row->AsValue()));
            for (const IndexType& index : type->Indexes) {
                EXPECT_THAT(table.IdsInIndex(&index - type->Indexes.data(), IndexKeyOf(*row, index)),
                            testing::ElementsAre(IdOf(*row)));
            }
        }
        indexed += !type->Indexes.empty();
    }
    EXPECT_EQ(indexed, 11);
}

TEST(Schema, ARowStartsWithItsBaseAndMayRepeatItsFields)
{
    // Integers are zigzag varints: 0x0e is 7, 0x01 is -1, and 0xd8 0x04 is 0x58 + (4 << 7) = 600,
    // which stands for 300. Texts and lists start with such a count, and Size is two little-endian
    // floats.
    const Bytes bytes = {
        0x0e, 0x04,                                     // Id, UnitType
        0x02, 'n',  0x02, 0x02, 't',  0x02, 'v',  0x00, // Name, with one argument
        0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x40, // Size
        0x06, 0x01, 0xd8, 0x04,                         // Displaykey, LiveTime, InteractTime
        0x02, 'a',  0x02, 'b',                          // the base's sounds
        0x08,                                           // Level
        0x02, 0x14, 0x00, 0x00, 0x02, '>',  0x02,       // one Condition: no filters, and a counter
        0x0a, 0x02, 'c',  0x02, 'd',  0x02, 'e',        // Workernumber, its own sounds, SwitchGroup
    };
    XCfg::CityGather row;
    ByteReader reader(bytes);
    row.Decode(reader);

    EXPECT_EQ(row.Id, 7);
    EXPECT_EQ(row.Name.Args.at(0).Val, "v");
    EXPECT_EQ(row.Size, Vector2(1, 2));
    EXPECT_EQ(row.LiveTime, -1);
    EXPECT_EQ(row.InteractTime, 300);
    EXPECT_EQ(row.Condition.at(0).Counter.Op, CmpExpression::OpGT);
    // The row has two AmbientAudio members, the base's and its own, and the bytes hold both. The
    // lookup by name must give its own.
    EXPECT_EQ(row.CityUnit::AmbientAudio, "b");
    EXPECT_EQ(row.AmbientAudio, "d");
    EXPECT_EQ(row.AsValue().Field("AmbientAudio").ToString(), "d");
    EXPECT_EQ(row.SwitchGroup, "e");

    ByteWriter writer;
    // Encoding must give back the same bytes, which it could not if the writer merged the repeated
    // fields.
    EncodeValue(writer, row.AsValue());
    EXPECT_EQ(writer.Data(), bytes);
}

TEST(Schema, FieldsAreFoundByNameInAnyCase)
{
    EXPECT_EQ(FindTable("Policy"), &XCfg::Policy::kTable);
    EXPECT_EQ(FindTable("policy"), nullptr);

    XCfg::Policy policy;
    policy.Name.Id = "LC_FEAST";
    policy.Cost = {{1, 10}, {2, -20}};
    const ValueRef row = policy.AsValue();

    EXPECT_EQ(row.Type().Name, "Policy");
    EXPECT_EQ(row.Field("cost").At(1).Field("VAL").ToString(), "-20");
    EXPECT_EQ(row.Field("Name").As<I18n>()->Id, "LC_FEAST");
    EXPECT_EQ(row.Field("Cost").As<std::vector<XCfg::AssetCost>>(), &policy.Cost);
    EXPECT_EQ(row.Field("Cost").As<std::vector<XCfg::AssetAdd>>(), nullptr);
    // A position past the end or an unknown field gives an empty value, and further calls on it
    // stay empty instead of failing.
    EXPECT_FALSE(row.Field("Cost").At(2).Field("Val"));
    EXPECT_FALSE(row.Field("Price").At(0).AsInteger());
}

TEST(Schema, SourcesAnswerForTheirNumbersByExactName)
{
    const auto ask = [](const auto& source, std::string_view name) {
        // Starting from 99 shows that an unknown name sets the output to 0 and does not leave it
        // untouched.
        int64_t value = 99;
        const bool known = source.GetFieldValue(name, value);
        return std::pair(known, value);
    };
    const std::pair<bool, int64_t> unknown(false, 0);

    XCfg::ConditionAsset asset;
    asset.CurNum = int64_t{1} << 40;
    EXPECT_EQ(ask(static_cast<const IConditionSrc&>(asset), "curNum"), std::pair(true, asset.CurNum));
    EXPECT_EQ(ask(asset, "CurNum"), unknown);

    const XCfg::PEventEnterCityScene entered{.SceneCfgID = -5, .IsOnline = true};
    EXPECT_EQ(ask(entered, "sceneCfgID"), std::pair(true, int64_t{-5}));
    // IsOnline is a bool and not a number, so its name counts as unknown although the field
    // exists.
    EXPECT_EQ(ask(entered, XCfg::PEventEnterCityScene::IsOnlineName), unknown);

    const Bytes three = {0x06};
    ByteReader reader(three);
    XCfg::PEventCityGatherOil gathered;
    gathered.Decode(reader);
    EXPECT_EQ(ask(gathered, "gatherNum"), std::pair(true, int64_t{3}));
}

} // namespace
} // namespace Cfg
