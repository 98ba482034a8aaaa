#pragma once

#include "engine/assets/Asset.h"
#include "game/Fwd.h"

namespace engine {
class Material;
} // namespace engine

namespace Q7::ScriptGame::City {

/// The designer's widths and materials of the outlines on the water, reached as
/// `SingletonConfig<AreaDrawingConfig>::I()`. Main thread only.
class AreaDrawingConfig final : public Asset
{
public:
    /// The band round a set of cells: `SegmentOffset` from its edge, `SegmentWidth` wide, in world units.
    struct Contour
    {
        float SegmentWidth = 0.2f;
        float SegmentOffset = 0.1f;
        Ptr<engine::Material> BoardContourMat;
        Ptr<engine::Material> GatherContourMat;
        Ptr<engine::Material> GatherContourInEditMat;
    };

    static void RegisterType();

    Contour ContourConfig;
};

} // namespace Q7::ScriptGame::City
