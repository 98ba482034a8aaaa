/*
 * Decodes an object stream into a map from id to text, array or instance. Parse reads the header
 * and then one record after another up to MessageEnd; an object written inside another goes into
 * the same map, and a Reference takes its place. References are not followed here, so one may
 * point forward or at nothing, and whoever uses the graph must test it. Classes and libraries have
 * tables of their own, because later records name them by id.
 */
#include "assets/versionfile/NrbfGraph.h"

#include "assets/versionfile/Nrbf.h"
#include "base/bytes/ByteReader.h"

namespace QEL::AssetSystem {
namespace {

using Nrbf::MemberType;
using Nrbf::Record;

/// A list, its array, an item and a text, each written inside the one before.
constexpr int kMaxNesting = 4;
/// A run of nulls fills any number of members with a few bytes.
constexpr size_t kMaxMembers = 16;

// The fault completes a sentence that starts with "The object stream", so it has to begin with a
// verb.
void Require(bool sound, const char* fault)
{
    if (!sound) {
        throw FormatError(std::string("The object stream ") + fault + ".");
    }
}

class Parser
{
public:
    explicit Parser(ByteSpan stream) : m_Reader(stream) {}

    NrbfGraph Parse()
    {
        ReadHeader();
        for (Record record = NextRecord(); record != Record::MessageEnd; record = NextRecord()) {
            ReadObject(record, 1);
        }
        // The graph is moved out, so a Parser is good for one Parse.
        return std::move(m_Graph);
    }

private:
    using Class = NrbfGraph::Class;
    using Reference = NrbfGraph::Reference;

    /// What stands in the place of a member or an element: one object, or else a run of nulls.
    struct Slot
    {
        Reference Object;
        int32_t Nulls = 0;
    };

    void ReadHeader()
    {
        Require(m_Reader.Read<Record>() == Record::Header, "has no header");
        m_Graph.RootId = m_Reader.ReadInt32();
        m_Reader.Skip(sizeof(int32_t));
        // The && fixes the order of the two reads: major version first, then minor.
        Require(m_Reader.ReadInt32() == Nrbf::kMajorVersion && m_Reader.ReadInt32() == Nrbf::kMinorVersion,
                "is of another format version");
    }

    /// Library records may stand before any other.
    Record NextRecord()
    {
        auto record = m_Reader.Read<Record>();
        for (; record == Record::Library; record = m_Reader.Read<Record>()) {
            const int32_t id = m_Reader.ReadInt32();
            const std::string name = m_Reader.ReadString();
            Require(m_Libraries.emplace(id, name.substr(0, name.find(','))).second, "defines a library twice");
        }
        return record;
    }

    Reference ReadObject(Record record, int depth)
    {
        // ReadObject, ReadArray, ReadInstance and ReadSlot call each other, and this test bounds
        // that recursion. A top-level object has depth 1 and each object written inside another
        // adds one.
        Require(depth <= kMaxNesting, "is nested too deeply");
        // The record kinds handled below all begin with their object id, so it is read once for
        // them.
        const int32_t id = m_Reader.ReadInt32();
        switch (record) {
        case Record::String:
            return Define(id, m_Reader.ReadString());
        case Record::Array:
            return Define(id, ReadArray(depth));
        case Record::ClassWithId:
            // The second id names the object whose record defined the class: if item 5 carried the
            // definition, later items refer to 5.
            return Define(id, ReadInstance(Find(m_Classes, m_Reader.ReadInt32()), depth));
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
            // The class is filed under its first instance's id before that instance's values are
            // read, so a record nested in them can already use it.
            return Define(id, ReadInstance(m_Classes[id] = ReadClass(record), depth));
        default:
            throw FormatError("The object stream holds a record that has no place in it.");
        }
    }

    template <class Object>
    Reference Define(int32_t id, Object object)
    {
        // An object is entered after its contents, so if one nested in it took the same id, the
        // outer one is refused.
        Require(m_Graph.Objects.emplace(id, std::move(object)).second, "defines an object twice");
        return {id};
    }

    template <class Definition>
    static const Definition& Find(const std::unordered_map<int32_t, Definition>& defined, int32_t id)
    {
        const auto found = defined.find(id);
        Require(found != defined.end(), "uses a class or library that it has not defined");
        return found->second;
    }

    std::shared_ptr<const Class> ReadClass(Record record)
    {
        auto type = std::make_shared<Class>();
        type->Name = m_Reader.ReadString();
        const size_t count = m_Reader.ReadCount();
        // Tested before the resize and before any instance is read, since each null member costs
        // memory but hardly any bytes.
        Require(count <= kMaxMembers, "has a class with too many members");
        type->Members.resize(count);
        for (NrbfGraph::Member& member : type->Members) {
            member.Name = m_Reader.ReadString();
        }
        // All the type bytes come first and then the details of each type in the same order, so
        // the loop must call SkipTypeDetails for every member to stay in step.
        const std::vector<MemberType> types = m_Reader.ReadArray<MemberType>(count);
        for (size_t i = 0; i < count; ++i) {
            type->Members[i].IsNumber = types[i] == MemberType::Primitive;
            SkipTypeDetails(types[i]);
        }
        // Only this kind of record carries a library id. A system class keeps an empty Library,
        // which the list reader tests for.
        if (record == Record::ClassWithMembersAndTypes) {
            type->Library = Find(m_Libraries, m_Reader.ReadInt32());
            Require(type->Library == Nrbf::kItemLibrary, "has a class of a foreign library");
        }
        return type;
    }

    /// Declared types need no test beyond this, as every value is tested where it is used.
    void SkipTypeDetails(MemberType type)
    {
        // The value is a raw byte from the stream and can lie outside the enumeration.
        Require(type <= MemberType::Class, "has a member of a foreign type");
        if (type == MemberType::Primitive) {
            Require(m_Reader.ReadByte() == Nrbf::kInt32Primitive, "has a number of a foreign type");
        }
        if (type == MemberType::SystemClass || type == MemberType::Class) {
            m_Reader.ReadString();
        }
        if (type == MemberType::Class) {
            m_Reader.Skip(sizeof(int32_t));
        }
    }

    NrbfGraph::Instance ReadInstance(std::shared_ptr<const Class> type, int depth)
    {
        std::vector<NrbfGraph::Value> values;
        // A run of nulls may cover several members. With two texts and a number, a run of 2 gives
        // the first text null and leaves 1, the second takes that and leaves 0, and the number is
        // then read from the stream.
        int32_t nullsLeft = 0;
        for (const NrbfGraph::Member& member : type->Members) {
            if (member.IsNumber) {
                Require(nullsLeft == 0, "has null for a number");
                values.emplace_back(m_Reader.ReadInt32());
                continue;
            }
            const Slot slot = nullsLeft > 0 ? Slot{.Nulls = nullsLeft} : ReadSlot(depth);
            values.push_back(slot.Nulls > 0 ? NrbfGraph::Value() : slot.Object);
            nullsLeft = std::max(slot.Nulls - 1, 0);
        }
        // A run may not reach past the last member into whatever follows the instance.
        Require(nullsLeft == 0, "has more nulls than members");
        return {std::move(type), std::move(values)};
    }

    NrbfGraph::Array ReadArray(int depth)
    {
        // The && reads the kind of array before the number of dimensions, which is the order in
        // the stream.
        Require(m_Reader.ReadByte() == Nrbf::kSingleDimensionArray && m_Reader.ReadInt32() == 1,
                "has an array of several dimensions");
        NrbfGraph::Array array{.Length = m_Reader.ReadInt32()};
        const auto elementType = m_Reader.Read<MemberType>();
        Require(array.Length >= 0 && elementType == MemberType::Class, "has a foreign array");
        SkipTypeDetails(elementType);

        // The announced length is not backed by bytes, so nothing is allocated for it and a run is
        // passed in one step. With a length of 1,000, three items and a run of 997, the index goes
        // 0, 1, 2, 3, 1,000.
        for (int32_t index = 0; index < array.Length;) {
            const Slot slot = ReadSlot(depth);
            // Comparing with what is left keeps the index from passing the length or overflowing.
            Require(slot.Nulls <= array.Length - index, "has more nulls than elements");
            if (slot.Nulls == 0) {
                array.Elements.emplace(index, slot.Object);
            }
            index += std::max(slot.Nulls, 1);
        }
        return array;
    }

    Slot ReadSlot(int depth)
    {
        switch (const Record record = NextRecord()) {
        case Record::MemberReference:
            // The id is taken as it stands, since its object may only be defined later in the
            // stream.
            return {.Object = {m_Reader.ReadInt32()}};
        case Record::Null:
            return RunOfNulls(1);
        case Record::NullMultiple256:
            return RunOfNulls(m_Reader.ReadByte());
        case Record::NullMultiple:
            return RunOfNulls(m_Reader.ReadInt32());
        default:
            return {.Object = ReadObject(record, depth + 1)};
        }
    }

    static Slot RunOfNulls(int32_t count)
    {
        // A Slot counts as nulls only when Nulls is above zero, so an empty run would pass for a
        // reference to id 0. Negative counts from NullMultiple are caught here as well.
        Require(count > 0, "has an empty run of nulls");
        return {.Nulls = count};
    }

    ByteReader m_Reader;
    NrbfGraph m_Graph;
    std::unordered_map<int32_t, std::string> m_Libraries;
    // Instances share ownership of their class, so it outlives the parser.
    std::unordered_map<int32_t, std::shared_ptr<const Class>> m_Classes;
};

} // namespace

NrbfGraph NrbfGraph::Read(ByteSpan stream)
{
    return Parser(stream).Parse();
}

} // namespace QEL::AssetSystem
