#pragma once

#include "baker/AssetKind.h"
#include "baker/BakeOptions.h"
#include "baker/Catalog.h"
#include "baker/ErrorList.h"
#include "baker/source/PieceLibrary.h"

#include <string>
#include <vector>

namespace baker {

/// Fills the catalog from the YAML files: first the constants and pieces of all files, then their assets.
class ContentReader
{
public:
    ContentReader(const BakeOptions& options, const std::vector<AssetKind>& kinds, Catalog& catalog, ErrorList& errors);

    void Read(const std::vector<std::string>& files);
    const PieceLibrary& Pieces() const { return m_Pieces; }

private:
    /// What `folder:`, `bundle:` and `atlas:` have set so far in a file.
    struct Settings
    {
        std::string Folder;
        std::string Bundle;
        std::string Atlas = "Sprites";
    };

    bool TakeDefinition(const Source::Entry& entry);
    void Declare(const Source::Entry& entry, Settings& settings);
    void DeclareAsset(const Source::Entry& entry, const Settings& settings);
    const AssetKind& FindKind(const std::string& name, const Source& declaration) const;
    std::string FeatureOf(const std::string& file) const;

    const BakeOptions& m_Options;
    const std::vector<AssetKind>& m_Kinds;
    Catalog& m_Catalog;
    ErrorList& m_Errors;
    PieceLibrary m_Pieces;
};

} // namespace baker
