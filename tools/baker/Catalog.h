#pragma once

#include "baker/Fwd.h"
#include "baker/source/Source.h"

#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace baker {

/// One declared asset.
struct AssetEntry
{
    /// The file name without its extension.
    std::string Name() const;
    /// Of everything about it that baking looks at.
    std::string Signature() const;

    std::string Path;
    const AssetKind* Kind = nullptr;
    std::string Bundle; ///< The full name, which is also its file's. Empty for a plain file.
    std::string Atlas;  ///< The path of the atlas, for a packed sprite.
    Source Declared;    ///< With constants put in.
    Source Description; ///< With pieces put in as well.
};

/// Every asset of the content, and the lookup of the short names by which they refer to each other.
class Catalog
{
public:
    /// Throws `BakeError` for a path that is taken, and for two packed sprites of one name.
    void Add(AssetEntry entry);

    /// In the order of declaration.
    std::deque<AssetEntry>& Entries() { return m_Entries; }
    const std::deque<AssetEntry>& Entries() const { return m_Entries; }

    /// The assets whose path, with or without its extension, ends in `name`.
    std::vector<const AssetEntry*> Candidates(const std::string& name) const;
    /// The one candidate of a type, or none. Of several, the one in the asking file wins; else it throws `BakeError`.
    const AssetEntry* Find(const Source& name, const std::type_info& type) const;
    /// Throws `BakeError` when there is none.
    const AssetEntry& Get(const Source& name, const std::type_info& type) const;

private:
    std::deque<AssetEntry> m_Entries;
    std::unordered_map<std::string, std::vector<const AssetEntry*>> m_ByLowerName; ///< With and without extension.
};

} // namespace baker
