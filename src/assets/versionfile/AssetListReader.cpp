/*
 * Turns the object graph of a version file into a list of asset records. ListReader parses the
 * payload when it is built, then follows references from the root list to its array and on to the
 * items, testing kinds and class names on the way. Items and texts copied out are charged to one
 * budget that is not refilled, which is why ReadAssetList makes a new reader for each payload.
 */
#include "assets/versionfile/AssetListReader.h"

#include "assets/versionfile/Nrbf.h"
#include "assets/versionfile/NrbfGraph.h"
#include "base/text/Format.h"
#include "base/text/FormatError.h"

namespace QEL::AssetSystem {
namespace {

/// Items may share objects, so a small file could unfold into a huge list. Real lists stay far below this factor.
constexpr size_t kMaxGrowth = 32;

[[noreturn]] void Refuse(std::string_view fault)
{
    throw FormatError(Format("The file holds no list of assets: {0}.", fault));
}

bool IsListOfItems(const NrbfGraph::Class& type)
{
    // The library's version may follow its name.
    const std::string start = Format("{0}[[{1}, {2}", Nrbf::kListClass, Nrbf::kItemClass, Nrbf::kItemLibrary);
    // The library's name must be followed by a comma or the closing brackets, so a list whose item
    // library is com.qel.assetsystem2 is refused. The empty Library shows that the list is a
    // system class.
    return type.Library.empty() && (type.Name.starts_with(start + ",") || type.Name == start + "]]");
}

class ListReader
{
public:
    // A payload of 1,000 bytes may unfold into 32,000 bytes of records and text.
    explicit ListReader(ByteSpan payload) : m_Graph(NrbfGraph::Read(payload)), m_Budget(payload.size() * kMaxGrowth) {}

    AssetList Read()
    {
        const auto& root = Resolve<Instance>(NrbfGraph::Reference{m_Graph.RootId});
        if (!IsListOfItems(*root.Type)) {
            Refuse("its root is of another class");
        }
        // The array may be longer than the list: with four elements and a _size of 3, index 3 is
        // never looked at.
        const auto& items = Resolve<NrbfGraph::Array>(Member(root, "_items"));
        const int32_t size = Number(root, "_size");
        if (size < 0) {
            Refuse("its size is negative");
        }
        AssetList list;
        for (int32_t index = 0; index < size; ++index) {
            const auto element = items.Elements.find(index);
            // Nulls are left out of Elements, so a null item is refused too, and a _size beyond
            // the array stops at the first index that is absent.
            if (element == items.Elements.end()) {
                Refuse("an item is missing");
            }
            list.push_back(ReadItem(Resolve<Instance>(element->second)));
        }
        return list;
    }

private:
    using Instance = NrbfGraph::Instance;

    AssetItem ReadItem(const Instance& item)
    {
        if (item.Type->Name != Nrbf::kItemClass || item.Type->Library != Nrbf::kItemLibrary) {
            Refuse("an item is of another class");
        }
        // Charged at each use, so one item referenced from a thousand slots costs a thousand
        // records.
        Spend(sizeof(AssetItem));
        return {.HashCode = Number(item, "HashCode"),
                .BundleName = Text(item, "BundleName").value_or(""),
                .AssetName = Text(item, "AssetName").value_or(""),
                .SpriteAtlas = Text(item, "SpriteAtlas"),
                .SpriteNameInAtlas = Text(item, "SpriteNameInAtlas").value_or(""),
                .AssetHash = Number(item, "AssetHash"),
                .FileHash = Text(item, "FileHash").value_or(""),
                .FileSize = Number(item, "FileSize")};
    }

    template <class Kind>
    const Kind& Resolve(const NrbfGraph::Value& value) const
    {
        const auto* reference = std::get_if<NrbfGraph::Reference>(&value);
        // A null or a number is treated like an unknown id, and both are refused below.
        const auto found = reference ? m_Graph.Objects.find(reference->Id) : m_Graph.Objects.end();
        if (found == m_Graph.Objects.end() || !std::holds_alternative<Kind>(found->second)) {
            Refuse("an object is missing or of the wrong kind");
        }
        return std::get<Kind>(found->second);
    }

    static const NrbfGraph::Value& Member(const Instance& instance, std::string_view name)
    {
        const std::vector<NrbfGraph::Member>& members = instance.Type->Members;
        const auto found = std::ranges::find(members, name, &NrbfGraph::Member::Name);
        if (found == members.end()) {
            Refuse(Format("the member {0} is missing", name));
        }
        // Values run parallel to Members, as the parser stores one value for each member, so the
        // position in one is valid in the other.
        return instance.Values[found - members.begin()];
    }

    static int32_t Number(const Instance& instance, std::string_view name)
    {
        // The stored value decides, not the declared type of the member.
        const int32_t* number = std::get_if<int32_t>(&Member(instance, name));
        if (!number) {
            Refuse(Format("the member {0} is no number", name));
        }
        return *number;
    }

    std::optional<std::string> Text(const Instance& instance, std::string_view name)
    {
        const NrbfGraph::Value& value = Member(instance, name);
        if (std::holds_alternative<std::monostate>(value)) {
            return std::nullopt;
        }
        const auto& text = Resolve<std::string>(value);
        Spend(text.size());
        return text;
    }

    void Spend(size_t bytes)
    {
        // Testing before subtracting keeps the unsigned budget from wrapping round to a huge one.
        if (bytes > m_Budget) {
            Refuse("it repeats itself beyond reason");
        }
        m_Budget -= bytes;
    }

    NrbfGraph m_Graph;
    size_t m_Budget;
};

} // namespace

AssetList ReadAssetList(ByteSpan payload)
{
    return ListReader(payload).Read();
}

} // namespace QEL::AssetSystem
