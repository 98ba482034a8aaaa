#pragma once

#include "baker/Catalog.h"
#include "baker/Fwd.h"

#include <functional>
#include <string>
#include <vector>

namespace baker {

class ErrorList;
class OutputFolder;
class PieceLibrary;
class TextCatalog;
struct BakeOptions;

struct StepContext
{
    const BakeOptions& Options;
    std::vector<std::string> Files; ///< The paths of the source files that the step has claimed, sorted.
    const Catalog& Assets;
    const PieceLibrary& Pieces;
    OutputFolder& Output; ///< Holds the bundles, the manifest and what the steps before have written.
    ErrorList& Errors;
    TextCatalog& Texts; ///< Complete when an added step runs, so it can check its own text keys.
};

/// Work beyond the bundles, such as tables or the version file. Steps run in order, in every bake that has had no
/// error before them.
class BakeStep
{
public:
    virtual ~BakeStep() = default;

    /// Whether a source file, named relative to the content folder, is this step's. A YAML file that no step claims
    /// declares assets.
    virtual bool Claims(const std::string& /*name*/) const { return false; }
    /// Assets that the step composes from its files. It is asked before the bundles are written.
    virtual std::vector<AssetEntry> DeclareAssets(StepContext& /*context*/) { return {}; }
    /// Reports a mistake by throwing, or several through `ErrorList::Attempt`.
    virtual void Run(StepContext& /*context*/) {}

protected:
    /// Whether the file is "<kind>.yaml" or "<anything>.<kind>.yaml".
    static bool IsFileOfKind(const std::string& name, const std::string& kind);
    /// Visits the top-level entries of the step's YAML files, with constants put in and `each` carried out.
    static void ForEachEntry(StepContext& context, const std::function<void(const Source::Entry&)>& visit);
};

} // namespace baker
