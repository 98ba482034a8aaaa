/*
 * Builds the list of assets from the files that the bake has put out and writes it to the output
 * as the version file. Build reads each listed file back, so they must be in the output before the
 * step runs. A bundle gives one item for each asset inside it, a plain file gives one item, and
 * both end in Add, which fills the fields they share.
 */
#include "publisher/VersionFileStep.h"

#include "assets/table/AssetHashCode.h"
#include "baker/BakeOptions.h"
#include "baker/Catalog.h"
#include "baker/OutputFolder.h"
#include "base/crypto/Hash.h"
#include "base/files/File.h"
#include "base/text/Format.h"
#include "engine/assets/BundleFile.h"
#include "publisher/VersionFileWriter.h"

#include <unordered_map>

namespace publisher {
namespace {

class ListBuilder
{
public:
    explicit ListBuilder(const baker::StepContext& context) : m_Context(context)
    {
        for (const baker::AssetEntry& entry : context.Assets.Entries()) {
            m_Declared[entry.Path] = &entry;
        }
    }

    AssetList Build()
    {
        for (const std::string& name : m_Context.Output.Files()) {
            if (name.starts_with(m_Context.Options.BundleFolder + "/") && name.ends_with(".ab")) {
                AddBundle(name);
            } else if (m_Declared.contains(name) && m_Declared.at(name)->Bundle.empty()) {
                // A plain file is matched by its output name, which must equal the declared path
                // exactly. BundleName stays unset for it.
                const Bytes file = Read(name);
                Add(ItemOfFile(file), name, Crc32(file));
            }
        }
        return std::move(m_Items);
    }

private:
    Bytes Read(const std::string& name) const { return File::ReadBytes(m_Context.Output.PathOf(name)); }

    static AssetItem ItemOfFile(ByteSpan file)
    {
        return {.FileHash = Md5Hex(file), .FileSize = static_cast<int32_t>(file.size())};
    }

    /// The client turns to a downloaded bundle only when the hash of one of its assets has changed. So that hash also
    /// covers where the asset lies, and where the bundle looks for the assets of others.
    static uint32_t HashOfPlace(const BundleFile& bundle)
    {
        std::string place = bundle.Name;
        for (const BundleFile::Import& import : bundle.Imports) {
            place += Format("\n{0}\n{1}\n{2}", import.Path, import.Bundle, import.Atlas);
        }
        return Crc32(AsBytes(place));
    }

    // The hash and size of the whole file are computed once and copied to the item of each asset,
    // so the assets of one bundle differ only in what Add sets.
    void AddBundle(const std::string& name)
    {
        const Bytes file = Read(name);
        const BundleFile bundle = BundleFile::Decode(file);
        const uint32_t place = HashOfPlace(bundle);
        AssetItem item = ItemOfFile(file);
        item.BundleName = name;
        for (const BundleFile::Entry& entry : bundle.Assets) {
            // Each hash is the second argument of the next call, so the place, the type, the
            // packed bytes and, in Add, the path all count towards AssetHash.
            Add(item, entry.Path, Crc32(entry.Packed, Crc32(AsBytes(entry.Type), place)));
        }
    }

    void Add(AssetItem item, const std::string& path, uint32_t contentHash)
    {
        item.AssetName = path;
        item.HashCode = QEL::AssetSystem::AssetHashCode::GetAssetPathHashCode(path);
        // Large hashes turn negative in the signed field: 0xFFFFFFFF becomes -1.
        item.AssetHash = static_cast<int32_t>(Crc32(AsBytes(path), contentHash));
        if (const auto found = m_Declared.find(path); found != m_Declared.end() && !found->second->Atlas.empty()) {
            item.SpriteAtlas = found->second->Atlas;
            item.SpriteNameInAtlas = found->second->Name();
        }
        // The map keeps the earlier path when the hash is taken, so the message can name both. A
        // path listed twice, such as from two bundles, fails here too.
        if (const auto [other, isNew] = m_PathsByHash.emplace(item.HashCode, path); !isNew) {
            throw std::runtime_error(Format("{0} and {1} have the same path hash; rename one", other->second, path));
        }
        m_Items.push_back(std::move(item));
    }

    const baker::StepContext& m_Context;
    std::unordered_map<std::string, const baker::AssetEntry*> m_Declared;
    std::unordered_map<int32_t, std::string> m_PathsByHash;
    AssetList m_Items;
};

} // namespace

void VersionFileStep::Run(baker::StepContext& context)
{
    context.Output.Write(kVersionFileName, WriteVersionFile(ListBuilder(context).Build()));
}

} // namespace publisher
