/*
 * Keeps one total per bundle name, shared by all holders under a lock, while each holder remembers
 * in its own set which bundles it has counted.
 */
#include "assets/bundles/BundleRefCounts.h"

#include "base/object/Immortal.h"

#include <mutex>
#include <unordered_map>
#include <utility>

namespace QEL::AssetSystem {
namespace {

class Totals
{
public:
    /// Gives the count after the change.
    int Change(const std::string& bundleName, int step)
    {
        const std::scoped_lock lock(m_Mutex);
        // A name not seen before starts at zero, so a step of 0 simply reads the count.
        return m_BundleRefCounter[bundleName] += step;
    }

private:
    std::mutex m_Mutex;
    std::unordered_map<std::string, int> m_BundleRefCounter;
};

} // namespace

int BundleRefCounts::GetRefCounter(const std::string& bundleName)
{
    return base::Immortal<Totals>().Change(bundleName, 0);
}

void BundleRefCounts::AddRefCounter(const std::string& bundleName)
{
    // Only the first call for a name raises the total, which thus counts holders, not loads.
    if (m_RefCountedBundles.insert(bundleName).second) {
        base::Immortal<Totals>().Change(bundleName, 1);
    }
}

void BundleRefCounts::ReleaseAllRefCounter()
{
    // The set is emptied first, so the destructor gives nothing back twice after an explicit
    // release.
    for (const std::string& bundleName : std::exchange(m_RefCountedBundles, {})) {
        base::Immortal<Totals>().Change(bundleName, -1);
    }
}

} // namespace QEL::AssetSystem
