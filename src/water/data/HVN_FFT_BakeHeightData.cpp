/*
 * Converts baked height frames to and from the .NET binary serialisation stream, a sequence of
 * tagged records that refer to each other by id. On reading, the parser first collects every
 * object by id and only then follows references from the root, because a reference may come before
 * its object. That second step also checks classes, number types and array sizes, so a result is
 * either complete or absent. On writing, ids are handed out in a fixed order and each frame's
 * arrays are put off until all frames are out. The normal packing at the end works independently
 * of the stream.
 */
#include "water/data/HVN_FFT_BakeHeightData.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/files/File.h"
#include "base/math/Scalar.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace {

using base::ByteReader;
using base::ByteWriter;

// The values are the tag bytes that open each record in the stream, so they can't be renumbered.
enum class Record : std::uint8_t
{
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    Array = 7,
    MemberReference = 9,
    Null = 10,
    MessageEnd = 11,
    Library = 12,
    NullMultiple256 = 13,
    NullMultiple = 14,
    ArraySinglePrimitive = 15,
};

// Values run from 0 to 7 without a gap; ReadClass relies on that when it checks a byte against the
// last one.
enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class Primitive : std::uint8_t
{
    Int32 = 8,
    Single = 11,
    UInt32 = 15,
};

// The reader compares only this short name, so a stream from another library version is still
// accepted; the writer emits the full name.
constexpr std::string_view kLibrary = "com.qel.water-system";
constexpr std::string_view kLibraryFullName =
    "com.qel.water-system, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kRootClass = "HVN_FFT_BakeHeightData";
constexpr std::string_view kFrameClass = "HVN_FFT_BakeHeightData+HeightData";
constexpr std::string_view kVectorClass = "HVN_FFT_BakeHeightData+Vector3Serializable";
// Stops at the comma after the frame class because the library's version details follow in the
// stream. The reader matches it as a prefix, and ListName() completes it.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[HVN_FFT_BakeHeightData+HeightData,";
/// The root, its list's array, a frame in it, and a vector in a frame's normals.
constexpr int kMaxNesting = 4;
// The largest class expected here, the root, has five members. The limit is checked before the
// member table is allocated.
constexpr std::size_t kMaxMembers = 8;

// Thrown for any stream the parser can't accept and turned into an empty result by Read, so it
// doesn't leave this source file.
struct Fault
{};

void Require(bool sound)
{
    if (!sound) {
        throw Fault{};
    }
}

struct Reference
{
    std::int32_t Id = 0;
};

/// Null, a number, or an object elsewhere.
using Value = std::variant<std::monostate, float, std::int32_t, std::uint32_t, Reference>;

// Kind counts only for Primitive and PrimitiveArray members; for the others it keeps its default
// and isn't consulted.
struct Member
{
    std::string Name;
    BinaryType Type = BinaryType::Object;
    Primitive Kind = Primitive::Int32;
};

struct Class
{
    std::string Name;
    bool FromWaterLibrary = false;
    std::vector<Member> Members;
};

// Values runs parallel to Type->Members, one entry per member, with an empty value for a null.
// Instances of the same class share one Type.
struct Instance
{
    std::shared_ptr<const Class> Type;
    std::vector<Value> Values;

    // Looks a member up by name, so the order of members in the stream doesn't matter, but a
    // missing one makes the whole read fail.
    const Value& operator[](std::string_view name) const
    {
        for (std::size_t i = 0; i < Type->Members.size(); ++i) {
            if (Type->Members[i].Name == name) {
                return Values[i];
            }
        }
        throw Fault{};
    }
};

struct ObjectArray
{
    // Counts the nulls too, so the array is free of gaps exactly when Elements has this many
    // entries.
    std::int32_t Length = 0;
    /// Without the nulls, which a few bytes can announce by the billion.
    std::map<std::int32_t, Reference> Elements;
};

using Object = std::variant<Instance, ObjectArray, std::vector<float>, std::vector<std::uint32_t>>;

class Parser
{
public:
    explicit Parser(base::ByteSpan stream) : m_Reader(stream) {}

    HVN_FFT_BakeHeightData Parse()
    {
        Require(m_Reader.Read<Record>() == Record::Header);
        const std::int32_t root = m_Reader.ReadInt32();
        m_Reader.ReadInt32();
        // Only format version 1.0 is accepted. The two reads happen in stream order because &&
        // evaluates its left side first.
        Require(m_Reader.ReadInt32() == 1 && m_Reader.ReadInt32() == 0);
        // Each top-level record must be an object: a stray null or reference ends up in
        // ReadObject's default case and fails.
        for (Record record = NextRecord(); record != Record::MessageEnd; record = NextRecord()) {
            ReadObject(record, 1);
        }
        // Runs only after the end record, when objects that were referred to ahead of their
        // definition are known as well.
        return Assemble(root);
    }

private:
    // Library records may stand before any other record, so they are absorbed here and callers
    // never see them. The name is cut at its first comma, or kept whole without one, and a
    // repeated library id fails.
    Record NextRecord()
    {
        auto record = m_Reader.Read<Record>();
        for (; record == Record::Library; record = m_Reader.Read<Record>()) {
            const std::int32_t id = m_Reader.ReadInt32();
            const std::string name = m_Reader.ReadString();
            Require(m_Libraries.emplace(id, name.substr(0, name.find(','))).second);
        }
        return record;
    }

    // Reads the object whose tag has already been consumed. Depth starts at 1 for top-level
    // records and grows by one per inline object, which bounds the recursion through ReadInstance,
    // ReadArray and ReadSlot.
    Reference ReadObject(Record record, int depth)
    {
        Require(depth <= kMaxNesting);
        const std::int32_t id = m_Reader.ReadInt32();
        switch (record) {
        case Record::ClassWithId: {
            // The second number is the id of an earlier object that carried the full class
            // description, not an id of the class itself.
            const auto found = m_Classes.find(m_Reader.ReadInt32());
            Require(found != m_Classes.end());
            return Define(id, ReadInstance(found->second, depth));
        }
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
            // The class is registered before its values are read, so an object nested inside this
            // one can already refer to it.
            return Define(id, ReadInstance(m_Classes[id] = ReadClass(record), depth));
        case Record::Array:
            return Define(id, ReadArray(depth));
        case Record::ArraySinglePrimitive:
            return ReadPrimitiveArray(id);
        default:
            throw Fault{};
        }
    }

    // Stores an object once it has been read in full. Objects and arrays share one id space, and a
    // second use of an id fails instead of replacing the first.
    Reference Define(std::int32_t id, Object object)
    {
        Require(m_Objects.emplace(id, std::move(object)).second);
        return {id};
    }

    // The stream stores a class by columns: all names, then all type bytes, then the extra details
    // of those types that have some. Hence the three loops, which can't be merged.
    std::shared_ptr<const Class> ReadClass(Record record)
    {
        auto type = std::make_shared<Class>();
        type->Name = m_Reader.ReadString();
        const std::size_t count = m_Reader.ReadCount();
        Require(count <= kMaxMembers);
        type->Members.resize(count);
        for (Member& member : type->Members) {
            member.Name = m_Reader.ReadString();
        }
        for (Member& member : type->Members) {
            member.Type = m_Reader.Read<BinaryType>();
            Require(member.Type <= BinaryType::PrimitiveArray);
        }
        for (Member& member : type->Members) {
            if (member.Type == BinaryType::Primitive || member.Type == BinaryType::PrimitiveArray) {
                member.Kind = m_Reader.Read<Primitive>();
                // Other number kinds are refused because ReadPrimitive wouldn't know how many
                // bytes to take for them.
                Require(member.Kind == Primitive::Int32 || member.Kind == Primitive::Single ||
                        member.Kind == Primitive::UInt32);
            } else if (member.Type == BinaryType::SystemClass) {
                // The declared type names and library ids are dropped but must be consumed to stay
                // aligned with the stream. Assemble checks the class of the actual objects
                // instead.
                m_Reader.ReadString();
            } else if (member.Type == BinaryType::Class) {
                m_Reader.ReadString();
                m_Reader.ReadInt32();
            }
        }
        // Only this record kind ends with a library id. The library must have been announced
        // earlier and be the water library; system classes keep the flag false.
        if (record == Record::ClassWithMembersAndTypes) {
            const auto library = m_Libraries.find(m_Reader.ReadInt32());
            Require(library != m_Libraries.end() && library->second == kLibrary);
            type->FromWaterLibrary = true;
        }
        return type;
    }

    Value ReadPrimitive(Primitive kind)
    {
        switch (kind) {
        case Primitive::Single:
            return m_Reader.ReadFloat();
        case Primitive::UInt32:
            return m_Reader.ReadUInt32();
        // Stands for Int32, the only other kind that ReadClass lets through.
        default:
            return m_Reader.ReadInt32();
        }
    }

    // Reads one value per member in declared order. One record may announce nulls for several
    // members in a row: with three array members and a run of 3, the first takes the record, and
    // the other two take their nulls from nullsLeft without reading a byte.
    Instance ReadInstance(std::shared_ptr<const Class> type, int depth)
    {
        Instance instance{type, {}};
        std::int32_t nullsLeft = 0;
        for (const Member& member : type->Members) {
            if (member.Type == BinaryType::Primitive) {
                // Numbers have no record of their own and can't be null, so a run of nulls mustn't
                // reach into one.
                Require(nullsLeft == 0);
                instance.Values.push_back(ReadPrimitive(member.Kind));
                continue;
            }
            if (nullsLeft > 0) {
                --nullsLeft;
                instance.Values.emplace_back();
                continue;
            }
            const auto [object, nulls] = ReadSlot(depth);
            instance.Values.push_back(nulls > 0 ? Value() : Value(object));
            nullsLeft = std::max(nulls - 1, 0);
        }
        // A run that goes on past the last member means the stream is malformed.
        Require(nullsLeft == 0);
        return instance;
    }

    ObjectArray ReadArray(int depth)
    {
        // Only a plain one-dimensional array is accepted, so a single length follows.
        Require(m_Reader.ReadByte() == 0 && m_Reader.ReadInt32() == 1);
        ObjectArray array{.Length = m_Reader.ReadInt32()};
        Require(array.Length >= 0 && m_Reader.Read<BinaryType>() == BinaryType::Class);
        m_Reader.ReadString();
        m_Reader.ReadInt32();
        for (std::int32_t index = 0; index < array.Length;) {
            const auto [object, nulls] = ReadSlot(depth);
            // Compares with the room left instead of adding to index, which could overflow for a
            // huge run. With length 4 and one frame at index 0, a run of 3 fits exactly and moves
            // index from 1 to 4.
            Require(nulls <= array.Length - index);
            if (nulls == 0) {
                array.Elements.emplace(index, object);
            }
            index += std::max(nulls, 1);
        }
        return array;
    }

    Reference ReadPrimitiveArray(std::int32_t id)
    {
        const std::int32_t length = m_Reader.ReadInt32();
        // Must come before the casts below, which would turn a negative length into an enormous
        // size.
        Require(length >= 0);
        const auto kind = m_Reader.Read<Primitive>();
        if (kind == Primitive::Single) {
            return Define(id, m_Reader.ReadArray<float>(static_cast<std::size_t>(length)));
        }
        Require(kind == Primitive::UInt32);
        return Define(id, m_Reader.ReadArray<std::uint32_t>(static_cast<std::size_t>(length)));
    }

    /// One object, or a run of nulls.
    std::pair<Reference, std::int32_t> ReadSlot(int depth)
    {
        // A count of 0 in the second half means that the reference is valid. The object it names
        // may not have been read yet, so its existence is checked only in Get.
        switch (const Record record = NextRecord()) {
        case Record::MemberReference:
            return {{m_Reader.ReadInt32()}, 0};
        case Record::Null:
            return {{}, 1};
        case Record::NullMultiple256:
            return {{}, RunOfNulls(m_Reader.ReadByte())};
        case Record::NullMultiple:
            return {{}, RunOfNulls(m_Reader.ReadInt32())};
        default:
            return {ReadObject(record, depth + 1), 0};
        }
    }

    static std::int32_t RunOfNulls(std::int32_t count)
    {
        // Zero is refused as well as negative counts, since callers take 0 to mean a real
        // reference and would store an empty one.
        Require(count > 0);
        return count;
    }

    // Follows a reference to an object of the expected kind; a null, a plain number, an unknown id
    // or another kind of object fails. The result points into m_Objects, which no longer changes
    // once Assemble runs.
    template <class T>
    const T& Get(const Value& value) const
    {
        const auto* reference = std::get_if<Reference>(&value);
        Require(reference != nullptr);
        const auto found = m_Objects.find(reference->Id);
        Require(found != m_Objects.end());
        const T* object = std::get_if<T>(&found->second);
        Require(object != nullptr);
        return *object;
    }

    // The stored type must match exactly, without conversion: an integer 1 in a float member
    // fails.
    template <class T>
    static T Number(const Value& value)
    {
        const T* number = std::get_if<T>(&value);
        Require(number != nullptr);
        return *number;
    }

    // Water classes must match by full name, system classes by prefix only, because a generic
    // list's name continues with library details.
    static void RequireClass(const Instance& instance, std::string_view name, bool fromWater)
    {
        Require(instance.Type->FromWaterLibrary == fromWater &&
                (fromWater ? instance.Type->Name == name : instance.Type->Name.starts_with(name)));
    }

    // Builds the result from the collected objects, starting at the id named in the header. Arrays
    // are copied out, so the result doesn't depend on the parser.
    HVN_FFT_BakeHeightData Assemble(std::int32_t rootId) const
    {
        const Instance& root = Get<Instance>(Value(Reference{rootId}));
        RequireClass(root, kRootClass, true);
        HVN_FFT_BakeHeightData data;
        data.DomainScale = Number<float>(root["DomainScale"]);
        data.SourceWidth = Number<std::int32_t>(root["SourceWidth"]);
        data.SourceHeight = Number<std::int32_t>(root["SourceHeight"]);
        data.WaterHeight = Number<float>(root["WaterHeight"]);
        // The comparison with 0 already rejects NaN; isfinite is there for infinity.
        Require(data.SourceWidth > 0 && data.SourceHeight > 0 && data.DomainScale > 0 &&
                std::isfinite(data.DomainScale));
        // Widened before multiplying, as two valid 32-bit sides can overflow: 65536 * 65536
        // doesn't fit in 32 bits.
        const std::int64_t samples = static_cast<std::int64_t>(data.SourceWidth) * data.SourceHeight;

        const Instance& list = Get<Instance>(root["DataPerFrame"]);
        RequireClass(list, kListPrefix, false);
        const ObjectArray& items = Get<ObjectArray>(list["_items"]);
        const auto size = Number<std::int32_t>(list["_size"]);
        // The array is the list's capacity and _size the part in use. Slots beyond it are ignored,
        // while a null within it fails below.
        Require(size >= 0 && size <= items.Length);
        for (std::int32_t index = 0; index < size; ++index) {
            const auto element = items.Elements.find(index);
            Require(element != items.Elements.end());
            const Instance& frame = Get<Instance>(Value(element->second));
            RequireClass(frame, kFrameClass, true);
            HVN_FFT_BakeHeightData::HeightData out;
            out.PerHeight = Get<std::vector<float>>(frame["PerHeight"]);
            out.Height8Normal24 = Get<std::vector<std::uint32_t>>(frame["Height8Normal24"]);
            const ObjectArray& normals = Get<ObjectArray>(frame["PerNormal"]);
            // Both normal counts are needed: Length fixes the size, and the element count shows
            // that no entry is null.
            Require(static_cast<std::int64_t>(out.PerHeight.size()) == samples &&
                    static_cast<std::int64_t>(out.Height8Normal24.size()) == samples && normals.Length == samples &&
                    static_cast<std::int64_t>(normals.Elements.size()) == samples);
            out.PerNormal.reserve(normals.Elements.size());
            // The map iterates by ascending index, and the checks above leave no gaps, so normals
            // come out in sample order.
            for (const auto& [_, reference] : normals.Elements) {
                const Instance& vector = Get<Instance>(Value(reference));
                RequireClass(vector, kVectorClass, true);
                out.PerNormal.push_back(
                    base::Vector3(Number<float>(vector["x"]), Number<float>(vector["y"]), Number<float>(vector["z"])));
            }
            data.DataPerFrame.push_back(std::move(out));
        }
        return data;
    }

    ByteReader m_Reader;
    std::unordered_map<std::int32_t, std::string> m_Libraries;
    // Keyed by the id of the object that first described the class, as ClassWithId records refer
    // to it.
    std::unordered_map<std::int32_t, std::shared_ptr<const Class>> m_Classes;
    std::unordered_map<std::int32_t, Object> m_Objects;
};

/// Writes the graph the way the platform's serialiser lays it out: each object once, those that members refer to
/// after the object that refers to them, and the records of value types inside their arrays.
class Writer
{
public:
    // Keeps a reference to the data and, later, pointers to its frames, so the data must outlive
    // the writer and stay unchanged.
    explicit Writer(const HVN_FFT_BakeHeightData& data) : m_Data(data) {}

    // Meant for one call per writer, since ids and deferred frames carry over. With one frame the
    // ids are: root 1, library 2, list 3, its array 4, the frame 5, the frame's arrays 6 to 8, and
    // normals from 9.
    base::Bytes Write()
    {
        m_Out.Write(Record::Header);
        m_Out.WriteInt32(1);
        m_Out.WriteInt32(-1);
        m_Out.WriteInt32(1);
        m_Out.WriteInt32(0);
        m_Out.Write(Record::Library);
        m_Out.WriteInt32(kLibraryId);
        m_Out.WriteString(kLibraryFullName);

        const std::int32_t listId = NextId();
        WriteClassHeader(Record::ClassWithMembersAndTypes, 1, kRootClass,
                         {{"DataPerFrame", BinaryType::SystemClass, ListName()},
                          {"DomainScale", BinaryType::Primitive, Primitive::Single},
                          {"SourceWidth", BinaryType::Primitive, Primitive::Int32},
                          {"SourceHeight", BinaryType::Primitive, Primitive::Int32},
                          {"WaterHeight", BinaryType::Primitive, Primitive::Single}},
                         true);
        // Values follow in the order in which the header declared the members; nothing else in the
        // stream tells them apart.
        Reference(listId);
        m_Out.WriteFloat(m_Data.DomainScale);
        m_Out.WriteInt32(m_Data.SourceWidth);
        m_Out.WriteInt32(m_Data.SourceHeight);
        m_Out.WriteFloat(m_Data.WaterHeight);

        const std::int32_t itemsId = NextId();
        WriteClassHeader(Record::SystemClassWithMembersAndTypes, listId, ListName(),
                         {{"_items", BinaryType::Class, std::string(kFrameClass) + "[]"},
                          {"_size", BinaryType::Primitive, Primitive::Int32},
                          {"_version", BinaryType::Primitive, Primitive::Int32}},
                         false);
        Reference(itemsId);
        const auto frames = static_cast<std::int32_t>(m_Data.DataPerFrame.size());
        m_Out.WriteInt32(frames);
        m_Out.WriteInt32(frames);
        WriteFrames(itemsId);
        // Safe to iterate because WriteFrameArrays takes new ids but adds no deferred entries.
        for (const auto& [id, frame] : m_Deferred) {
            WriteFrameArrays(id, *frame);
        }
        m_Out.Write(Record::MessageEnd);
        return m_Out.Data();
    }

private:
    static constexpr std::int32_t kLibraryId = 2;

    // Detail holds the number kind for Primitive and PrimitiveArray members, and the type name for
    // SystemClass and Class ones.
    struct MemberSpec
    {
        std::string Name;
        BinaryType Type;
        std::variant<Primitive, std::string> Detail;
    };

    static std::string ListName() { return std::string(kListPrefix) + " " + std::string(kLibraryFullName) + "]]"; }

    std::int32_t NextId() { return m_NextId++; }

    void Reference(std::int32_t id)
    {
        m_Out.Write(Record::MemberReference);
        m_Out.WriteInt32(id);
    }

    // Mirrors ReadClass column by column. The id belongs to the object being written and also
    // serves later ClassWithId records as the name of its class. The caller must write the member
    // values straight after.
    void WriteClassHeader(Record record, std::int32_t id, std::string_view name, const std::vector<MemberSpec>& members,
                          bool withLibrary)
    {
        m_Out.Write(record);
        m_Out.WriteInt32(id);
        m_Out.WriteString(name);
        m_Out.WriteInt32(static_cast<std::int32_t>(members.size()));
        for (const MemberSpec& member : members) {
            m_Out.WriteString(member.Name);
        }
        for (const MemberSpec& member : members) {
            m_Out.Write(member.Type);
        }
        for (const MemberSpec& member : members) {
            if (const auto* kind = std::get_if<Primitive>(&member.Detail)) {
                m_Out.Write(*kind);
            } else {
                m_Out.WriteString(std::get<std::string>(member.Detail));
                if (member.Type == BinaryType::Class) {
                    m_Out.WriteInt32(kLibraryId);
                }
            }
        }
        if (withLibrary) {
            m_Out.WriteInt32(kLibraryId);
        }
    }

    // The caller must follow this with exactly `length` elements, where a run of nulls counts for
    // as many as it announces.
    void WriteArrayHeader(std::int32_t id, std::int32_t length, std::string_view elementClass)
    {
        m_Out.Write(Record::Array);
        m_Out.WriteInt32(id);
        m_Out.WriteByte(0);
        m_Out.WriteInt32(1);
        m_Out.WriteInt32(length);
        m_Out.Write(BinaryType::Class);
        m_Out.WriteString(elementClass);
        m_Out.WriteInt32(kLibraryId);
    }

    void WriteFrames(std::int32_t itemsId)
    {
        // A list's array holds room for more than its frames, as the platform's lists do.
        const auto frames = static_cast<std::int32_t>(m_Data.DataPerFrame.size());
        // The next power of two, but at least 4: 0 or 3 frames give 4, 5 give 8 and 9 give 16.
        const std::int32_t capacity = std::max<std::int32_t>(
            4, static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(std::max(frames, 1)))));
        WriteArrayHeader(itemsId, capacity, kFrameClass);
        std::int32_t frameClassId = 0;
        for (const HVN_FFT_BakeHeightData::HeightData& frame : m_Data.DataPerFrame) {
            const std::int32_t id = NextId();
            // The first frame carries the class description and later ones point back to it. Ids
            // start at 3, so 0 can mark that none has been written.
            if (frameClassId == 0) {
                frameClassId = id;
                WriteClassHeader(Record::ClassWithMembersAndTypes, id, kFrameClass,
                                 {{"PerHeight", BinaryType::PrimitiveArray, Primitive::Single},
                                  {"PerNormal", BinaryType::Class, std::string(kVectorClass) + "[]"},
                                  {"Height8Normal24", BinaryType::PrimitiveArray, Primitive::UInt32}},
                                 true);
            } else {
                m_Out.Write(Record::ClassWithId);
                m_Out.WriteInt32(id);
                m_Out.WriteInt32(frameClassId);
            }
            // Reserves three consecutive ids for the height, normal and packed arrays.
            // WriteFrameArrays derives the second and third from the first, so nothing may take an
            // id in between.
            const std::int32_t first = NextId();
            NextId();
            NextId();
            m_Deferred.emplace_back(first, &frame);
            Reference(first);
            Reference(first + 1);
            Reference(first + 2);
        }
        // Fills the spare slots with the shortest record that can hold the count. 5 frames leave 3
        // nulls and 257 leave 255, which still fits in a byte; 513 leave 511 and need the wide
        // form.
        const std::int32_t nulls = capacity - frames;
        if (nulls == 1) {
            m_Out.Write(Record::Null);
        } else if (nulls > 1 && nulls < 256) {
            m_Out.Write(Record::NullMultiple256);
            m_Out.WriteByte(static_cast<std::uint8_t>(nulls));
        } else if (nulls >= 256) {
            m_Out.Write(Record::NullMultiple);
            m_Out.WriteInt32(nulls);
        }
    }

    // Writes the arrays under the ids reserved in WriteFrames; the order must match the members of
    // the frame class.
    void WriteFrameArrays(std::int32_t first, const HVN_FFT_BakeHeightData::HeightData& frame)
    {
        m_Out.Write(Record::ArraySinglePrimitive);
        m_Out.WriteInt32(first);
        m_Out.WriteInt32(static_cast<std::int32_t>(frame.PerHeight.size()));
        m_Out.Write(Primitive::Single);
        m_Out.WriteArray(frame.PerHeight);

        WriteArrayHeader(first + 1, static_cast<std::int32_t>(frame.PerNormal.size()), kVectorClass);
        for (const HVN_FFT_BakeHeightData::Vector3Serializable& normal : frame.PerNormal) {
            const std::int32_t id = NextId();
            // Kept in a field because the vector class is described once per stream, by the first
            // normal of whichever frame has one, and not once per frame.
            if (m_VectorClassId == 0) {
                m_VectorClassId = id;
                WriteClassHeader(Record::ClassWithMembersAndTypes, id, kVectorClass,
                                 {{"x", BinaryType::Primitive, Primitive::Single},
                                  {"y", BinaryType::Primitive, Primitive::Single},
                                  {"z", BinaryType::Primitive, Primitive::Single}},
                                 true);
            } else {
                m_Out.Write(Record::ClassWithId);
                m_Out.WriteInt32(id);
                m_Out.WriteInt32(m_VectorClassId);
            }
            m_Out.WriteFloat(normal.x);
            m_Out.WriteFloat(normal.y);
            m_Out.WriteFloat(normal.z);
        }

        m_Out.Write(Record::ArraySinglePrimitive);
        m_Out.WriteInt32(first + 2);
        m_Out.WriteInt32(static_cast<std::int32_t>(frame.Height8Normal24.size()));
        m_Out.Write(Primitive::UInt32);
        m_Out.WriteArray(frame.Height8Normal24);
    }

    const HVN_FFT_BakeHeightData& m_Data;
    ByteWriter m_Out;
    std::int32_t m_NextId = 3;
    std::int32_t m_VectorClassId = 0;
    std::vector<std::pair<std::int32_t, const HVN_FFT_BakeHeightData::HeightData*>> m_Deferred;
};

} // namespace

// Gives no partial result: a rejected structure and a format error both yield nullopt. Other
// exceptions, such as a failed allocation, pass through.
std::optional<HVN_FFT_BakeHeightData> HVN_FFT_BakeHeightData::Read(base::ByteSpan stream)
{
    try {
        return Parser(stream).Parse();
    } catch (const Fault&) {
        return std::nullopt;
    } catch (const base::FormatError&) {
        return std::nullopt;
    }
}

// For Read to accept the result, each frame needs SourceWidth * SourceHeight entries in all three
// arrays, and both sides and a finite DomainScale must be positive.
base::Bytes HVN_FFT_BakeHeightData::Write() const
{
    return Writer(*this).Write();
}

void HVN_SerializeHeightData::SerializeBinaryToFile(const HVN_FFT_BakeHeightData& data, std::string_view path)
{
    base::File::WriteBytes(path, data.Write());
}

// Maps each component from -1..1 to a byte, with x in the top one, and leaves the lowest 8 bits
// zero. -1 gives 0, 0 gives 127.5 and so 128, and 1 gives 255; values outside the range are
// clamped.
std::uint32_t HVN_FFT_BakeHeightData::PackNormal(base::Vector3 normal)
{
    const auto byte = [](float value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround((value + 1) * 0.5f * 255), 0L, 255L));
    };
    return byte(normal.x) << 24 | byte(normal.y) << 16 | byte(normal.z) << 8;
}

// Ignores the lowest 8 bits. The round trip is only close: 0 is packed as 128 and comes back as
// about 0.004, so the vector may not have exactly unit length.
base::Vector3 HVN_FFT_BakeHeightData::UnpackNormal(std::uint32_t packed)
{
    const auto value = [packed](int shift) { return static_cast<float>(packed >> shift & 0xFF) / 255.0f * 2 - 1; };
    return {value(24), value(16), value(8)};
}
