/*
 * Draws a ground's detail levels as text and two viewports as line outlines in the world. OnGUI
 * needs a current map and the layer data, while Update needs the debug lines and the layer data;
 * without them each does nothing. The outlines go through DrawRect, which lays a rectangle on the
 * ground plane, to DrawCube, which draws its four sides.
 */
#include "map/terrain/RenderTextureBlendTerrainLayerDataDebug.h"

#include "base/text/Format.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/DebugDraw.h"
#include "map/core/Map.h"
#include "map/terrain/TerrainLayerData.h"

namespace QEL::Map {
namespace {

constexpr Rect kArea(10, 10, 320, 60);

// The rectangle's y axis becomes the world's z axis, and the outline lies at height 0.
void DrawRect(const Rect& rect, const Color& color)
{
    const Vector2 centre = rect.Center();
    RenderTextureBlendTerrainLayerDataDebug::DrawCube({centre.x, 0, centre.y}, {rect.width, rect.height}, color);
}

} // namespace

void RenderTextureBlendTerrainLayerDataDebug::RegisterType()
{
    Reflect<RenderTextureBlendTerrainLayerDataDebug, Component>("RenderTextureBlendTerrainLayerDataDebug")
        .Field("showGizmo", &RenderTextureBlendTerrainLayerDataDebug::showGizmo);
}

void RenderTextureBlendTerrainLayerDataDebug::OnGUI()
{
    if (!Map::currentMap() || !layerData) {
        return;
    }
    ImmediateGui::BeginArea(kArea);
    ImmediateGui::LayoutBox(Format("current lod: {0}, last lod: {1}", layerData->currentLOD(), layerData->lastLOD()),
                            ImmediateGui::Skin().Label);
    ImmediateGui::EndArea();
}

void RenderTextureBlendTerrainLayerDataDebug::Update()
{
    if (!engine::DebugDraw::Enabled() || !layerData) {
        return;
    }
    DrawRect(layerData->lastViewport(), Color(0, 1, 1, 1));
    if (const Ptr<Map> map = Map::currentMap()) {
        DrawRect(map->viewport, Color(0, 0, 1, 1));
    }
}

void RenderTextureBlendTerrainLayerDataDebug::DrawCube(Vector3 center, Vector2 size, const Color& color)
{
    // Half sizes reach from the centre to the sides: a size of (4, 2) gives corners at x ± 2 and z
    // ± 1.
    const float x = size.x * 0.5f;
    const float z = size.y * 0.5f;
    const Vector3 corners[] = {center + Vector3(-x, 0, -z), center + Vector3(x, 0, -z), center + Vector3(x, 0, z),
                               center + Vector3(-x, 0, z)};
    for (size_t i = 0; i < std::size(corners); ++i) {
        // The remainder closes the loop, joining corner 3 to corner 0.
        engine::DebugDraw::Line(corners[i], corners[(i + 1) % std::size(corners)], color);
    }
}

} // namespace QEL::Map
