/*
 * Decodes the values of map files from a byte reader whose position is the only state, so the
 * order of the reads is the file format itself. Larger readers are built from smaller ones: a
 * vector reads its components, and an array reads its count and then calls the reader of one
 * element. ReadElements is the shared path for arrays, lists and curve keys. Properties use the
 * same count check, then choose a value reader by the type stored before the name.
 */
#include "map/utils/Readers.h"

#include "base/text/Format.h"
#include "map/utils/Hash.h"
#include "map/utils/PropertyData.h"

namespace QEL::Map::Utils {
namespace {

/// A count of elements that take at least `elementSize` bytes each, checked against the bytes left.
size_t ReadElementCount(ByteReader& reader, size_t elementSize)
{
    const int32_t count = reader.ReadInt32();
    if (count < 0) {
        // Reading the count moved the reader four bytes on, so the message steps back to where the
        // count began.
        throw FormatError(Format("a negative count of {0} elements at byte {1}", count, reader.Position() - 4));
    }
    return reader.CheckCount(static_cast<size_t>(count), elementSize);
}

// The count is checked before the reserve, so a corrupt one fails before it can cause a huge
// allocation. The element size serves that check only; readElement decides how far the reader
// moves.
template <class T, class ReadElement>
std::vector<T> ReadElements(ByteReader& reader, size_t elementSize, ReadElement readElement)
{
    const size_t count = ReadElementCount(reader, elementSize);
    std::vector<T> elements;
    elements.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        elements.push_back(readElement(reader));
    }
    return elements;
}

std::vector<std::string> ReadStrings(ByteReader& reader)
{
    // Even an empty text takes the four bytes of its count.
    return ReadElements<std::string>(reader, sizeof(int32_t), ReadString);
}

// The weighted mode of a key tells which of its weights count.
constexpr int32_t kWeightedIn = 1;
// These are bits: a mode of 3 keeps both weights and 0 keeps neither.
constexpr int32_t kWeightedOut = 2;

Keyframe ReadKey(ByteReader& reader)
{
    Keyframe key;
    key.time = reader.ReadFloat();
    key.value = reader.ReadFloat();
    key.inTangent = reader.ReadFloat();
    key.outTangent = reader.ReadFloat();
    // The weights come before the mode that tells whether they count, so both are read in any
    // case. Skipping one would shift every later read.
    const float inWeight = reader.ReadFloat();
    const float outWeight = reader.ReadFloat();
    const int32_t weightedMode = reader.ReadInt32();
    key.inWeight = (weightedMode & kWeightedIn) != 0 ? inWeight : Keyframe::kDefaultWeight;
    key.outWeight = (weightedMode & kWeightedOut) != 0 ? outWeight : Keyframe::kDefaultWeight;
    return key;
}

template <class T>
Ptr<PropertyBase> Property(std::string name, PropertyType type, T value)
{
    // The hash is taken before the name is moved into the property.
    const int32_t hash = JenkinsHash(name);
    return New<PropertyData<T>>(std::move(name), hash, type, std::move(value));
}

// Each case must store the C++ type that users of that property type cast to; GetInt, for one,
// expects an int32_t behind Int.
Ptr<PropertyBase> ReadProperty(ByteReader& reader, PropertyType type, std::string name)
{
    switch (type) {
    case PropertyType::Float:
        return Property(std::move(name), type, reader.ReadFloat());
    case PropertyType::Int:
        return Property(std::move(name), type, reader.ReadInt32());
    case PropertyType::Bool:
        return Property(std::move(name), type, reader.ReadBool());
    case PropertyType::String:
        return Property(std::move(name), type, ReadString(reader));
    case PropertyType::Vector2:
        return Property(std::move(name), type, ReadVector2(reader));
    case PropertyType::Vector3:
        return Property(std::move(name), type, ReadVector3(reader));
    case PropertyType::Vector4:
        return Property(std::move(name), type, ReadVector4(reader));
    case PropertyType::Color:
        return Property(std::move(name), type, ReadColor(reader));
    case PropertyType::IntArray:
        return Property(std::move(name), type, ReadIntArray(reader));
    }
    // No value was read on this path, so the next entry is read from right after the name.
    return nullptr;
}

} // namespace

std::string ReadString(ByteReader& reader)
{
    const int32_t count = reader.ReadInt32();
    return count < 1 ? std::string() : reader.ReadText(static_cast<size_t>(count));
}

Version ReadVersion(ByteReader& reader)
{
    const int32_t major = reader.ReadInt32();
    return {major, reader.ReadInt32()};
}

Vector2 ReadVector2(ByteReader& reader)
{
    const float x = reader.ReadFloat();
    return {x, reader.ReadFloat()};
}

Vector3 ReadVector3(ByteReader& reader)
{
    const Vector2 xy = ReadVector2(reader);
    return {xy.x, xy.y, reader.ReadFloat()};
}

Vector4 ReadVector4(ByteReader& reader)
{
    const Vector3 xyz = ReadVector3(reader);
    return {xyz.x, xyz.y, xyz.z, reader.ReadFloat()};
}

Quaternion ReadQuaternion(ByteReader& reader)
{
    const Vector4 v = ReadVector4(reader);
    return {v.x, v.y, v.z, v.w};
}

Color ReadColor(ByteReader& reader)
{
    const Vector4 v = ReadVector4(reader);
    return {v.x, v.y, v.z, v.w};
}

Color32 ReadColor32(ByteReader& reader)
{
    // Four single bytes, not four floats as in ReadColor, so a color takes 4 bytes instead of 16.
    const auto bytes = reader.Read<std::array<uint8_t, 4>>();
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

Vector2Int ReadVector2Int(ByteReader& reader)
{
    const int32_t x = reader.ReadInt32();
    return {x, reader.ReadInt32()};
}

Vector3Int ReadVector3Int(ByteReader& reader)
{
    const Vector2Int xy = ReadVector2Int(reader);
    return {xy.x, xy.y, reader.ReadInt32()};
}

Rect ReadRect(ByteReader& reader)
{
    const Vector2 min = ReadVector2(reader);
    const Vector2 max = ReadVector2(reader);
    // The corners are passed on as stored; unlike ReadBounds, this does not sort them first.
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Bounds ReadBounds(ByteReader& reader)
{
    const Vector3 p = ReadVector3(reader);
    const Vector3 q = ReadVector3(reader);
    // Each axis is sorted on its own: corners (1, 5, 0) and (3, 2, 4) give a minimum of (1, 2, 0)
    // and a maximum of (3, 5, 4).
    return Bounds::FromMinMax(Vector3::Min(p, q), Vector3::Max(p, q));
}

std::vector<int32_t> ReadIntArray(ByteReader& reader)
{
    return ReadElements<int32_t>(reader, 4, [](ByteReader& r) { return r.ReadInt32(); });
}

std::vector<std::string> ReadStringArray(ByteReader& reader)
{
    return ReadStrings(reader);
}

std::vector<Color32> ReadColor32Array(ByteReader& reader)
{
    return ReadElements<Color32>(reader, 4, ReadColor32);
}

std::vector<Vector2> ReadVector2Array(ByteReader& reader)
{
    // The size must not exceed what one element takes, or the count check would refuse valid data
    // near the end of the file.
    return ReadElements<Vector2>(reader, 8, ReadVector2);
}

std::vector<Vector3> ReadVector3Array(ByteReader& reader)
{
    return ReadElements<Vector3>(reader, 12, ReadVector3);
}

std::vector<Vector2Int> ReadVector2IntArray(ByteReader& reader)
{
    return ReadElements<Vector2Int>(reader, 8, ReadVector2Int);
}

std::vector<Vector3Int> ReadVector3IntArray(ByteReader& reader)
{
    return ReadElements<Vector3Int>(reader, 12, ReadVector3Int);
}

std::vector<Quaternion> ReadQuaternionArray(ByteReader& reader)
{
    return ReadElements<Quaternion>(reader, 16, ReadQuaternion);
}

std::vector<std::string> ReadStringList(ByteReader& reader)
{
    return ReadStrings(reader);
}

std::vector<Vector2> ReadVector2List(ByteReader& reader)
{
    return ReadVector2Array(reader);
}

std::vector<Vector3> ReadVector3List(ByteReader& reader)
{
    return ReadVector3Array(reader);
}

std::vector<Vector2Int> ReadVector2IntList(ByteReader& reader)
{
    return ReadVector2IntArray(reader);
}

std::optional<std::vector<float>> ReadFloatArray(ByteReader& reader)
{
    std::vector<float> values = ReadElements<float>(reader, 4, [](ByteReader& r) { return r.ReadFloat(); });
    // The count has been read by now, so the reader has moved four bytes even when nothing is
    // returned.
    return values.empty() ? std::nullopt : std::optional(std::move(values));
}

Curve ReadAnimationCurve(ByteReader& reader)
{
    // A key takes 28 bytes.
    Curve curve;
    curve.keys = ReadElements<Keyframe>(reader, 28, ReadKey);
    // The wrap modes follow even when there are no keys, so an empty curve takes 12 bytes: its
    // count and the two modes.
    curve.preWrapMode = static_cast<WrapMode>(reader.ReadInt32());
    curve.postWrapMode = static_cast<WrapMode>(reader.ReadInt32());
    return curve;
}

Ptr<PropertyDatas> ReadProperties(ByteReader& reader)
{
    // An entry takes at least its type and the count of its name.
    const size_t count = ReadElementCount(reader, 8);
    const Ptr<PropertyDatas> properties = New<PropertyDatas>();
    for (size_t i = 0; i < count; ++i) {
        const auto type = static_cast<PropertyType>(reader.ReadInt32());
        std::string name = ReadString(reader);
        // Null stands for an unknown type, so the result can hold fewer entries than the count.
        if (const Ptr<PropertyBase> prop = ReadProperty(reader, type, std::move(name))) {
            properties->AddProperty(prop);
        }
    }
    return properties;
}

} // namespace QEL::Map::Utils
