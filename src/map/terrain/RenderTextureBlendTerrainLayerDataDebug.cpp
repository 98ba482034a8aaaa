#include "map/terrain/RenderTextureBlendTerrainLayerDataDebug.h"

#include "base/text/Format.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/reflect/Reflect.h"
#include "map/core/Map.h"
#include "map/terrain/TerrainLayerData.h"

namespace QEL::Map {
namespace {

constexpr Rect kArea(10, 10, 320, 60);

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

} // namespace QEL::Map
