#pragma once

#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

class TerrainLayerData;

/// Shows a ground's present and last detail level over the frame, for developers.
class RenderTextureBlendTerrainLayerDataDebug final : public Component
{
public:
    static void RegisterType();

    void OnGUI() override;

    Ref<TerrainLayerData> layerData;
    bool showGizmo = true;
};

} // namespace QEL::Map
