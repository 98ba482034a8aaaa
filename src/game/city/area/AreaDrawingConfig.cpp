/*
 * Registers the contour settings for reflection: first the nested struct with its two widths and
 * three materials, under a type name of its own, then the asset that holds the struct as a single
 * field.
 */
#include "game/city/area/AreaDrawingConfig.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

namespace Q7::ScriptGame::City {

void AreaDrawingConfig::RegisterType()
{
    Reflect<Contour>("AreaDrawingContour")
        .Field("SegmentWidth", &Contour::SegmentWidth)
        .Field("SegmentOffset", &Contour::SegmentOffset)
        .Field("BoardContourMat", &Contour::BoardContourMat)
        .Field("GatherContourMat", &Contour::GatherContourMat)
        .Field("GatherContourInEditMat", &Contour::GatherContourInEditMat);
    Reflect<AreaDrawingConfig, Asset>("AreaDrawingConfig").Field("ContourConfig", &AreaDrawingConfig::ContourConfig);
}

} // namespace Q7::ScriptGame::City
