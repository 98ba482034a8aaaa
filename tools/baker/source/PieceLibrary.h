#pragma once

#include "baker/source/Source.h"
#include "baker/source/Substitution.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace baker {

/// The constants and pieces of all files, and the meaning of `use`.
class PieceLibrary
{
public:
    /// Gives the substituted source of the asset that a `use` names, or none.
    using AssetFinder = std::function<std::optional<Source>(const Source& name)>;

    explicit PieceLibrary(AssetFinder findAsset);
    PieceLibrary(const PieceLibrary&) = delete;
    PieceLibrary& operator=(const PieceLibrary&) = delete;

    void AddConstant(const std::string& name, const Source& value);
    void AddPiece(const std::string& name, const Source& body);

    const Scope& Constants() const { return m_ConstantScope; }

    /// Replaces every `use` in a substituted value by the piece, with the rest of its map laid over it.
    ///
    /// It works from the outside in, so that the user of a piece can still change the parameters that the piece
    /// passes to the pieces inside it.
    Source Resolve(const Source& value, int depth = 0) const;

private:
    std::optional<Source> FindConstant(const std::string& name) const;
    Source ResolveOwnUse(const Source& map, int depth) const;
    Source Instantiate(const Source& name, const Source& user, std::vector<std::string>& parameters) const;

    std::unordered_map<std::string, Source> m_Constants;
    std::unordered_map<std::string, Source> m_Pieces;
    AssetFinder m_FindAsset;
    Scope m_ConstantScope;
    mutable std::vector<std::string> m_OpenConstants;
};

} // namespace baker
