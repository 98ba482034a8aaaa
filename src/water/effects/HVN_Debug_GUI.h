#pragma once

#include "water/Fwd.h"

#include "engine/scene/Component.h"

namespace engine {
class Material;
class RawImage;
} // namespace engine

namespace HVN {

class WaterSystem;

/// A developer's view of a water's textures: which of them to show, and how large. It holds what it would show and
/// draws nothing itself; its material goes with it.
class HVN_Debug_GUI : public engine::Component
{
public:
    static void RegisterType();

    base::Ref<WaterSystem> WaterSystemDebug;
    base::Ptr<engine::Material> TestMat;
    float DebugSize = 200;
    bool IsDipTexOn = true;
    bool IsFoamTexOn = true;
    bool IsLOD0On = true;
    bool IsLOD1On = true;
    bool IsLOD2On = true;

protected:
    void OnDestroy() override;
};

/// An image widget of a developer's view, beside the water it belongs to; it draws nothing itself.
class HVN_Debug_Image : public engine::Component
{
public:
    static void RegisterType();

    base::Ref<WaterSystem> WaterSystemDebug;
    base::Ref<engine::RawImage> Image;
};

} // namespace HVN
