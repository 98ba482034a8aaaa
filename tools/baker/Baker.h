#pragma once

#include "baker/AssetKind.h"
#include "baker/BakeOptions.h"
#include "baker/BakeStep.h"

#include <memory>
#include <string>
#include <vector>

namespace baker {

struct BakeResult
{
    std::vector<std::string> Errors; ///< Each starts with file and line.
    std::vector<std::string> Baked;  ///< The bundles that were not up to date.
    std::size_t AssetCount = 0;
};

/// Turns a content folder into the client's read-only folder; docs/content.md describes the sources.
/// The types that the content names must be registered before it is made. Main thread only.
class Baker
{
public:
    explicit Baker(BakeOptions options);

    void AddKind(AssetKind kind) { m_Kinds.push_back(std::move(kind)); }
    void AddStep(std::unique_ptr<BakeStep> step) { m_Steps.push_back(std::move(step)); }

    BakeResult Run() const;

private:
    BakeOptions m_Options;
    std::vector<AssetKind> m_Kinds;
    std::vector<std::unique_ptr<BakeStep>> m_Steps;
};

} // namespace baker
