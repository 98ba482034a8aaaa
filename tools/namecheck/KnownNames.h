#pragma once

#include "namecheck/BakedAssets.h"
#include "namecheck/NameUse.h"
#include "namecheck/TableRows.h"

#include "base/object/Ptr.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace namecheck {

/// What a name can resolve to: the registries that the libraries' `RegisterTypes()` filled, and the content that the
/// baker wrote. Main thread only.
class KnownNames
{
public:
    /// Reads the baked folder; the libraries' types and windows must be registered before.
    KnownNames(std::string contentFolder, const std::vector<BakedAsset>& assets);
    ~KnownNames();

    bool Resolves(const NameUse& use);

private:
    void Collect(const BakedAsset& asset);
    void CollectClips(const BakedAsset& asset);
    void ReadTexts();
    static bool FitsSome(const std::set<std::string, std::less<>>& names, const std::string& format);
    void ReadDisplayKeys(const engine::Data& map);
    bool HasRow(const std::string& reference);
    bool FieldHasKeys(const std::string& reference);
    TableRows& RowsOf(const Cfg::TableType& type);

    std::string m_Folder;
    std::set<std::string, std::less<>> m_Assets;
    /// Built-in assets, by their path without the extension, as `Resources::Load` finds them.
    std::set<std::string, std::less<>> m_BuiltIn;
    std::set<std::string, std::less<>> m_Clips;
    std::set<std::string, std::less<>> m_Sounds;
    std::set<std::string, std::less<>> m_Texts;
    /// "1511000095", and "1511000095:Prefab" for each kind of asset that it has.
    std::set<std::string, std::less<>> m_DisplayKeys;
    std::map<std::string, base::Ptr<TableRows>, std::less<>> m_Tables;
    /// By "Table.Field": the values that the rows give the field.
    std::map<std::string, std::set<std::string>, std::less<>> m_FieldValues;
};

} // namespace namecheck
