/*
 * Tests the binary readers of map files against small files built in memory. A test writes
 * integers, floats and counted text through MapFile, takes a ByteReader over the result and hands
 * it to one of the Utils readers, then compares the value and, in several tests, how far the
 * reader moved. That position matters because the values of a file follow each other without
 * separators, so a reader that takes too much or too little spoils whatever comes after it.
 */
#include "map/utils/Readers.h"
#include "base/bytes/ByteWriter.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"

#include <gmock/gmock.h>

#include <functional>

namespace QEL::Map {
namespace {

using testing::ElementsAre;

/// Bytes as a map file holds them.
class MapFile
{
public:
    MapFile& Int(int32_t value)
    {
        m_Writer.WriteInt32(value);
        return *this;
    }
    MapFile& Float(float value)
    {
        m_Writer.WriteFloat(value);
        return *this;
    }
    // Writes the byte count as an integer before the bytes, with no terminator, so "level" takes 4
    // + 5 bytes.
    MapFile& Text(std::string_view text)
    {
        Int(static_cast<int32_t>(text.size()));
        m_Writer.WriteBytes(AsBytes(text));
        return *this;
    }

    ByteReader Reader() { return ByteReader(m_Writer.Data()); }

private:
    ByteWriter m_Writer;
};

TEST(MapReaders, ATextOfNoBytesTakesOnlyItsCount)
{
    // Zero and a negative count both mean an empty text. The reader must stop at position 4, right
    // after the count, and leave the 77 for whoever reads next.
    for (const int32_t count : {0, -5}) {
        MapFile file;
        file.Int(count).Int(77);
        ByteReader reader = file.Reader();
        EXPECT_EQ(Utils::ReadString(reader), "");
        EXPECT_EQ(reader.Position(), 4u);
    }
    MapFile file;
    file.Text("Q7_City_01");
    ByteReader reader = file.Reader();
    EXPECT_EQ(Utils::ReadString(reader), "Q7_City_01");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(MapReaders, NoFloatArrayIsNotAnEmptyOne)
{
    MapFile file;
    // Three counts in a row for three calls: the first 0 read as a float array gives no value, the
    // second 0 read as an int array gives an empty vector, and the 2 is followed by its two
    // floats.
    file.Int(0).Int(0).Int(2).Float(1.5f).Float(-2);
    ByteReader reader = file.Reader();
    EXPECT_EQ(Utils::ReadFloatArray(reader), std::nullopt);
    EXPECT_TRUE(Utils::ReadIntArray(reader).empty());
    EXPECT_THAT(Utils::ReadFloatArray(reader).value(), ElementsAre(1.5f, -2.0f));
}

// A damaged file must not make the reader allocate for a count that its bytes cannot hold.
TEST(MapReaders, ACountThatCannotFitIsAFormatErrorBeforeAnyAllocation)
{
    const std::vector<std::pair<const char*, std::function<void(ByteReader&)>>> readers = {
        {"string", [](ByteReader& r) { Utils::ReadString(r); }},
        {"int array", [](ByteReader& r) { Utils::ReadIntArray(r); }},
        {"string array", [](ByteReader& r) { Utils::ReadStringArray(r); }},
        {"vector3 list", [](ByteReader& r) { Utils::ReadVector3List(r); }},
        {"quaternion array", [](ByteReader& r) { Utils::ReadQuaternionArray(r); }},
        {"float array", [](ByteReader& r) { Utils::ReadFloatArray(r); }},
        {"curve", [](ByteReader& r) { Utils::ReadAnimationCurve(r); }},
        {"properties", [](ByteReader& r) { Utils::ReadProperties(r); }},
    };
    for (const auto& [name, read] : readers) {
        // Only four bytes follow the count. The huge count would exhaust memory if it were
        // trusted, while 9 is small enough to allocate but still cannot fit, even at one byte an
        // element.
        for (const int32_t count : {0x7fffffff, 9}) {
            MapFile file;
            file.Int(count).Int(1);
            ByteReader reader = file.Reader();
            EXPECT_THROW(read(reader), FormatError) << name << " with a count of " << count;
        }
    }
    for (const auto& [name, read] : readers) {
        // ReadString is left out because it takes a negative count as an empty text instead of
        // throwing.
        if (std::string_view(name) == "string") {
            continue;
        }
        MapFile file;
        file.Int(-1).Int(1);
        ByteReader reader = file.Reader();
        EXPECT_THROW(read(reader), FormatError) << name << " with a negative count";
    }
}

TEST(MapReaders, ACurveKeepsTheWeightsOnlyWhereItsKeysAreWeighted)
{
    MapFile file;
    file.Int(2);
    // A key is time, value, in and out tangent, in and out weight, then the weighted mode. Mode 0
    // makes the reader drop the stored 0.5 and use the default weight; mode 3 on the next key
    // keeps 0.5 and 0.25.
    file.Float(0).Float(1).Float(0).Float(0).Float(0.5f).Float(0.25f).Int(0);
    file.Float(2).Float(3).Float(1).Float(-1).Float(0.5f).Float(0.25f).Int(3);
    // The wrap modes follow the keys, before first and after second: 2 is read as Loop and 4 as
    // PingPong.
    file.Int(2).Int(4);
    ByteReader reader = file.Reader();
    const Curve curve = Utils::ReadAnimationCurve(reader);
    ASSERT_EQ(curve.keys.size(), 2u);
    EXPECT_EQ(curve.keys[0].inWeight, Keyframe::kDefaultWeight);
    EXPECT_EQ(curve.keys[1].time, 2);
    EXPECT_EQ(curve.keys[1].outTangent, -1);
    EXPECT_EQ(curve.keys[1].inWeight, 0.5f);
    EXPECT_EQ(curve.keys[1].outWeight, 0.25f);
    EXPECT_EQ(curve.preWrapMode, WrapMode::Loop);
    EXPECT_EQ(curve.postWrapMode, WrapMode::PingPong);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(MapReaders, PropertiesCarryTheHashOfTheirNameAndSkipUnknownTypes)
{
    MapFile file;
    file.Int(3);
    file.Int(1).Text("level").Int(12);
    // Type 42 is unknown and has no value behind its name. The reader must consume the name and go
    // on, so three entries give two properties and "ids" is still read from the right place.
    file.Int(42).Text("unknown");
    file.Int(8).Text("ids").Int(2).Int(5).Int(6);
    ByteReader reader = file.Reader();
    const Ptr<PropertyDatas> properties = Utils::ReadProperties(reader);
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(properties->mProperties.size(), 2u);
    const RuntimePropertyManager manager(properties->mProperties, false);
    EXPECT_EQ(manager.GetInt(Utils::JenkinsHash("level")), 12);
    // Asking for an integer under the name of an integer list gives 0, not the first element.
    EXPECT_EQ(manager.GetInt(Utils::JenkinsHash("ids")), 0);
    EXPECT_THAT(manager.FindProperty(Utils::JenkinsHash("ids")).As<PropertyData<std::vector<int32_t>>>()->value(),
                ElementsAre(5, 6));
}

TEST(MapReaders, BoxesAndRectanglesComeFromTheirCorners)
{
    MapFile file;
    // The rectangle is stored as two corners but built from a size: 4 - 1 = 3 wide and 6 - 2 = 4
    // high.
    file.Float(1).Float(2).Float(4).Float(6);
    // The corners are mixed on purpose: x runs from 3 down to 1 while y and z rise, so the box
    // must sort each axis by itself.
    file.Float(3).Float(0).Float(-1).Float(1).Float(2).Float(5);
    ByteReader reader = file.Reader();
    EXPECT_EQ(Utils::ReadRect(reader), Rect(1, 2, 3, 4));
    const Bounds box = Utils::ReadBounds(reader);
    EXPECT_EQ(box.Min(), Vector3(1, 0, -1));
    EXPECT_EQ(box.Max(), Vector3(3, 2, 5));
}

} // namespace
} // namespace QEL::Map
