/*
 * Walks the dependency graph breadth first, with one list serving as both queue and result.
 */
#include "engine/assets/BundleManifest.h"

#include <algorithm>

namespace engine {

std::vector<std::string> BundleManifest::GetAllDependencies(const std::string& bundle) const
{
    std::vector<std::string> reached = {bundle};
    // By index, since `push_back` may move the elements. If A needs B and C, and B needs A and D,
    // the list grows to A, B, C, D and the result is B, C, D.
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const auto direct = DirectDependencies.find(reached[next]);
        if (direct == DirectDependencies.end()) {
            continue;
        }
        for (const std::string& dependency : direct->second) {
            if (std::ranges::find(reached, dependency) == reached.end()) {
                reached.push_back(dependency);
            }
        }
    }
    reached.erase(reached.begin());
    return reached;
}

} // namespace engine
