#pragma once

#include "assets/Fwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace QEL::AssetSystem {

/// Holds one reference to an asset for as long as its node exists, active or not. A clone holds one of its own.
class AutoAssetReference final : public Component
{
public:
    static void RegisterType();

    const std::string& AssetName() const { return m_AssetName; }
    /// Counts a reference to this asset, and gives back the one held before.
    void SetAssetName(std::string assetPath);

protected:
    void OnDetached() override { SetAssetName({}); }

private:
    std::string m_AssetName;
};

} // namespace QEL::AssetSystem
