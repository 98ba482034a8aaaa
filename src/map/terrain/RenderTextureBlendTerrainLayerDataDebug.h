#pragma once

#include "base/math/Color.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

class TerrainLayerData;

/// Shows a ground's present and last detail level over the frame, for developers, and, while the debug lines are
/// on, the ground's last viewport in cyan and the map's present one in blue.
class RenderTextureBlendTerrainLayerDataDebug final : public Component
{
public:
    static void RegisterType();

    void OnGUI() override;
    void Update() override;

    /// The outline of a box of no height about the centre, `size` across in x and z.
    static void DrawCube(Vector3 center, Vector2 size, const Color& color);

    Ref<TerrainLayerData> layerData;
    bool showGizmo = true;
};

} // namespace QEL::Map
