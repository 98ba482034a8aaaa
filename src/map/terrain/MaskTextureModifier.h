#pragma once

#include "engine/assets/Asset.h"
#include "map/Fwd.h"

#include <cstdint>
#include <string>

namespace QEL::Map {

class VaryingTileSizeTerrainLayer;

/// A step that the authoring tool applies to a ground's painted mask texture, in the order of `order`. Nothing applies
/// one at run time; they are stored settings.
class MaskTextureModifier : public Asset
{
public:
    virtual void OnDestroy() = 0;
    virtual void Apply(VaryingTileSizeTerrainLayer& layer) = 0;
    virtual void OnGUI() = 0;
    virtual std::string title() const = 0;

    int32_t order = 0;
    bool visible = true;
};

/// Blurs the mask in that many passes, in the authoring tool.
class MaskTextureModifierBlur final : public MaskTextureModifier
{
public:
    static void RegisterType();

    void Init(int32_t passCount) { mPassCount = passCount; }
    void OnDestroy() override {}
    void Apply(VaryingTileSizeTerrainLayer& /*layer*/) override {}
    void OnGUI() override {}
    std::string title() const override { return "Blur"; }
    int32_t passCount() const { return mPassCount; }

private:
    int32_t mPassCount = 0;
};

} // namespace QEL::Map
