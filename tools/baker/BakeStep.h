#pragma once

#include "baker/Fwd.h"

#include <string>
#include <vector>

namespace baker {

class ErrorList;
class OutputFolder;
class PieceLibrary;
struct BakeOptions;

struct StepContext
{
    const BakeOptions& Options;
    std::vector<std::string> Files; ///< The paths of the source files that the step has claimed, sorted.
    const Catalog& Assets;
    const PieceLibrary& Pieces;
    OutputFolder& Output; ///< Holds the bundles, the manifest and what the steps before have written.
    ErrorList& Errors;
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
    /// Reports a mistake by throwing, or several through `ErrorList::Attempt`.
    virtual void Run(StepContext& context) = 0;
};

} // namespace baker
