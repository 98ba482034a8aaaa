/*
 * Turns a list of assets into a stream of tagged records and compresses it with LZ4 for the
 * version file. ListWriter writes the header, the list object, its array and then the items.
 * Objects refer to each other by id, often before the target is written, so the methods must agree
 * on the ids. The member tables announce the fields whose values follow.
 */
#include "publisher/VersionFileWriter.h"

#include "assets/versionfile/Nrbf.h"
#include "base/bytes/ByteWriter.h"
#include "base/compression/Lz4.h"
#include "base/text/Format.h"

#include <map>

namespace publisher {
namespace {

namespace Nrbf = QEL::AssetSystem::Nrbf;
using Nrbf::MemberType;
using Nrbf::Record;

// Ids must be unique in the stream. Items take consecutive ids from 4 and texts follow them: three
// items get 4, 5 and 6, and the first text gets 7.
constexpr int32_t kListId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kArrayId = 3;
constexpr int32_t kFirstItemId = 4;

struct Member
{
    std::string_view Name;
    MemberType Type;
};

constexpr Member kListMembers[] = {
    {"_items", MemberType::Class}, {"_size", MemberType::Primitive}, {"_version", MemberType::Primitive}};

// WriteItem writes its values in this order and of these types, so a change here needs the same
// change there.
constexpr Member kItemMembers[] = {
    {"HashCode", MemberType::Primitive},       {"BundleName", MemberType::String},
    {"AssetName", MemberType::String},         {"SpriteAtlas", MemberType::String},
    {"SpriteNameInAtlas", MemberType::String}, {"AssetHash", MemberType::Primitive},
    {"FileHash", MemberType::String},          {"FileSize", MemberType::Primitive},
};

class ListWriter
{
public:
    explicit ListWriter(const AssetList& items)
        : m_Items(items), m_Count(static_cast<int32_t>(items.size())), m_NextTextId(kFirstItemId + m_Count)
    {}

    Bytes Write()
    {
        WriteHeader();
        WriteList();
        WriteArray();
        for (int32_t index = 0; index < m_Count; ++index) {
            WriteItem(kFirstItemId + index, m_Items[index]);
        }
        m_Out.Write(Record::MessageEnd);
        return m_Out.Take();
    }

private:
    void Begin(Record record, int32_t id)
    {
        m_Out.Write(record);
        m_Out.WriteInt32(id);
    }

    void WriteHeader()
    {
        constexpr int32_t kNoHeaderArray = -1;
        Begin(Record::Header, kListId);
        m_Out.WriteInt32(kNoHeaderArray);
        m_Out.WriteInt32(Nrbf::kMajorVersion);
        m_Out.WriteInt32(Nrbf::kMinorVersion);
    }

    void WriteList()
    {
        const std::string library =
            Concat(Nrbf::kItemLibrary, ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
        Begin(Record::Library, kLibraryId);
        m_Out.WriteString(library);

        // No library id follows the description of a system class, unlike that of the item class
        // in WriteItem. The values come right after it, in the order of kListMembers: the array by
        // reference, the size, and 0 as the version.
        Begin(Record::SystemClassWithMembersAndTypes, kListId);
        WriteClass(Format("{0}[[{1}, {2}]]", Nrbf::kListClass, Nrbf::kItemClass, library), kListMembers);
        Begin(Record::MemberReference, kArrayId);
        m_Out.WriteInt32(m_Count);
        m_Out.WriteInt32(0);
    }

    void WriteArray()
    {
        constexpr int32_t kRank = 1;
        Begin(Record::Array, kArrayId);
        m_Out.WriteByte(Nrbf::kSingleDimensionArray);
        m_Out.WriteInt32(kRank);
        m_Out.WriteInt32(m_Count);
        m_Out.Write(MemberType::Class);
        m_Out.WriteString(Nrbf::kItemClass);
        m_Out.WriteInt32(kLibraryId);
        // These references point forward: Write gives the item at the same index the same id.
        for (int32_t index = 0; index < m_Count; ++index) {
            Begin(Record::MemberReference, kFirstItemId + index);
        }
    }

    // The stream wants all names, then all types, then the extra data of those types that need it,
    // hence three passes. A String member adds nothing in the last one.
    void WriteClass(std::string_view name, std::span<const Member> members)
    {
        m_Out.WriteString(name);
        m_Out.WriteCount(members.size());
        for (const Member& member : members) {
            m_Out.WriteString(member.Name);
        }
        for (const Member& member : members) {
            m_Out.Write(member.Type);
        }
        for (const Member& member : members) {
            if (member.Type == MemberType::Primitive) {
                m_Out.WriteByte(Nrbf::kInt32Primitive);
            } else if (member.Type == MemberType::Class) {
                m_Out.WriteString(Concat(Nrbf::kItemClass, "[]"));
                m_Out.WriteInt32(kLibraryId);
            }
        }
    }

    /// The first item describes the class for all.
    void WriteItem(int32_t id, const AssetItem& item)
    {
        // Later items point to this id for their class, so this item has to come before them in
        // the stream.
        if (id == kFirstItemId) {
            Begin(Record::ClassWithMembersAndTypes, id);
            WriteClass(Nrbf::kItemClass, kItemMembers);
            m_Out.WriteInt32(kLibraryId);
        } else {
            Begin(Record::ClassWithId, id);
            m_Out.WriteInt32(kFirstItemId);
        }
        m_Out.WriteInt32(item.HashCode);
        // An empty bundle name or sprite name becomes a Null record; the other texts are written
        // even when empty.
        WriteText(NullIfEmpty(item.BundleName));
        WriteText(item.AssetName);
        WriteText(item.SpriteAtlas);
        WriteText(NullIfEmpty(item.SpriteNameInAtlas));
        m_Out.WriteInt32(item.AssetHash);
        WriteText(item.FileHash);
        m_Out.WriteInt32(item.FileSize);
    }

    static std::optional<std::string> NullIfEmpty(const std::string& text)
    {
        return text.empty() ? std::nullopt : std::optional(text);
    }

    // A text is written in full only once. If a bundle name gets id 7, the next item with the same
    // bundle writes a reference to 7.
    void WriteText(const std::optional<std::string>& text)
    {
        if (!text) {
            m_Out.Write(Record::Null);
        } else if (const auto written = m_TextIds.find(*text); written != m_TextIds.end()) {
            Begin(Record::MemberReference, written->second);
        } else {
            Begin(Record::String, m_TextIds[*text] = m_NextTextId++);
            m_Out.WriteString(*text);
        }
    }

    const AssetList& m_Items;
    // Declared before m_NextTextId, whose initial value is computed from it.
    const int32_t m_Count;
    int32_t m_NextTextId;
    std::map<std::string, int32_t> m_TextIds;
    ByteWriter m_Out;
};

} // namespace

Bytes WriteAssetList(const AssetList& items)
{
    return ListWriter(items).Write();
}

Bytes WriteVersionFile(const AssetList& items)
{
    return Lz4::Zip(WriteAssetList(items));
}

} // namespace publisher
