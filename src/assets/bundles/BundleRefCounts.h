#pragma once

#include <set>
#include <string>

namespace QEL::AssetSystem {

/// The counts that one bundle holds on the bundles that it depends on: at most one on each. Main thread only.
class BundleRefCounts
{
public:
    BundleRefCounts() = default;
    BundleRefCounts(const BundleRefCounts&) = delete;
    BundleRefCounts& operator=(const BundleRefCounts&) = delete;
    ~BundleRefCounts() { ReleaseAllRefCounter(); }

    /// How many hold a count on that bundle. For any thread.
    static int GetRefCounter(const std::string& bundleName);

    void AddRefCounter(const std::string& bundleName);
    void ReleaseAllRefCounter();

private:
    std::set<std::string> m_RefCountedBundles;
};

} // namespace QEL::AssetSystem
