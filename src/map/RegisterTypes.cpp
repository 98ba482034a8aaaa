/*
 * Registers the map module's types with the reflection system in one pass and then installs the
 * navigation services. Most types describe themselves in a static RegisterType; a few plain ones
 * are described here, with their name, their base and the fields to expose. The function returns
 * nothing and keeps no state of its own, so its whole effect lies in what the calls leave behind.
 */
#include "map/RegisterTypes.h"

#include "engine/reflect/Reflect.h"
#include "map/camera/CameraCurveSettings.h"
#include "map/camera/CameraFollowTargetTest.h"
#include "map/camera/MapCameraBorderClamp.h"
#include "map/clouds/MapCloud.h"
#include "map/config/MapGlobalSetting.h"
#include "map/editor/DrawBounds.h"
#include "map/editor/DrawLineStrip.h"
#include "map/editor/FOVControl.h"
#include "map/editor/MapMarkers.h"
#include "map/editor/PositionSetter.h"
#include "map/editor/RectangleMoveDebugger.h"
#include "map/editor/ReplaceChildPrefab.h"
#include "map/editor/UsedExternalAssetList.h"
#include "map/effects/FormationBuilder.h"
#include "map/effects/LightningChain.h"
#include "map/frontend/MapDemoHost.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/geometry/CurveConfig.h"
#include "map/geometry/PathFollow.h"
#include "map/layers/CircleBorderLayer.h"
#include "map/layers/CityTerritoryLayer.h"
#include "map/layers/DecorationObjectModifiers.h"
#include "map/layers/DrawRegion.h"
#include "map/layers/DynamicObjectLayer.h"
#include "map/layers/GridModelLayer.h"
#include "map/layers/GridModelLayer2.h"
#include "map/layers/HideLastLOD.h"
#include "map/layers/LODLayer.h"
#include "map/layers/RailwayLayer.h"
#include "map/layers/RiverLayer.h"
#include "map/layers/RuntimeDecorationBorderLayer.h"
#include "map/layers/RuntimeRegionLayer.h"
#include "map/layers/RuntimeShapeLayer.h"
#include "map/layers/SplineLayer.h"
#include "map/layers/SplitFogLayer.h"
#include "map/layers/TileLayerDebugger.h"
#include "map/lines/LodTerritoryLine.h"
#include "map/lod/BuildingLODControl.h"
#include "map/lod/BuildingLODManager.h"
#include "map/lod/CityLODManager.h"
#include "map/lod/KeepScale.h"
#include "map/lod/KeepScaleConfig.h"
#include "map/lod/LODTestBehaviours.h"
#include "map/lod/LodFading.h"
#include "map/lod/LodGroup.h"
#include "map/lod/LodOffsets.h"
#include "map/lod/MapLODComponents.h"
#include "map/lod/ResourceBuildingLOD.h"
#include "map/meshes/BigMesh.h"
#include "map/meshes/MeshGroup.h"
#include "map/meshes/MeshInstanceShadow.h"
#include "map/models/ModelBehaviour.h"
#include "map/navigation/NavigationServices.h"
#include "map/terrain/BlendTerrainLayer.h"
#include "map/terrain/MaskTextureModifier.h"
#include "map/terrain/RadialFadingTransitionImpl.h"
#include "map/terrain/RenderTextureBlendTerrainLayerDataDebug.h"
#include "map/terrain/VaryingTileSizeTerrainLayer.h"
#include "map/view/CameraView.h"

namespace QEL::Map {

// There is no guard against a second run: calling this again repeats each registration and the
// installation at the end. A new type needs its header above and a line here, unless another call
// already covers it. Naming the types explicitly also gives the linker a reference to them, so
// nothing depends on static registrar objects that it may drop from a library.
void RegisterTypes()
{
    // The second template argument names the base type. The string and the member pointer are
    // separate: renaming a member breaks the pointer at compile time, but nothing checks the
    // string, so the two have to be kept in step by hand.
    Reflect<MapGlobalSetting, Asset>("MapGlobalSetting")
        .Field("forwardOffsetCurve", &MapGlobalSetting::forwardOffsetCurve)
        .Field("forwardOffsetCurveAboveSplitHeight", &MapGlobalSetting::forwardOffsetCurveAboveSplitHeight);
    Reflect<UsedExternalAssetList, Asset>("UsedExternalAssetList")
        .Field("fileLists", &UsedExternalAssetList::fileLists)
        .Field("excludedFolders", &UsedExternalAssetList::excludedFolders);
    Reflect<CameraClipPlaneSetting, Asset>("CameraClipPlaneSetting")
        .Field("clipCurve", &CameraClipPlaneSetting::clipCurve);
    // The calls form one chain that ends at the semicolon, so a further field goes before it. A
    // member without a Field call here is not exposed by this registration.
    Reflect<CameraZoomCurveSetting, Asset>("CameraZoomCurveSetting")
        .Field("forwardDistanceCurveBelow", &CameraZoomCurveSetting::forwardDistanceCurveBelow)
        .Field("forwardDistanceCurveAbove", &CameraZoomCurveSetting::forwardDistanceCurveAbove)
        .Field("curveMovementSplitHeight", &CameraZoomCurveSetting::curveMovementSplitHeight)
        .Field("curveMovementMaxHeight", &CameraZoomCurveSetting::curveMovementMaxHeight)
        .Field("focusToTargetCurve", &CameraZoomCurveSetting::focusToTargetCurve)
        .Field("horizontalRotationSpeedCurve", &CameraZoomCurveSetting::horizontalRotationSpeedCurve);
    // BorderClampConfig names CurveConfig as its base further down, so the base is registered
    // first. Keep that order when moving lines.
    CurveConfig::RegisterType();
    KeepScaleConfig::RegisterType();
    // A static RegisterType can take pointers to private members of its own class. A description
    // written in this function reaches only what is accessible from outside, as with the public
    // fields above.
    KeepScaleByUpdate::RegisterType();
    HideAtHeight::RegisterType();
    FadeConfig::RegisterType();
    LODFade::RegisterType();
    BuildingLODControl::RegisterType();
    BuildingLODControl3D::RegisterType();
    CityWall::RegisterType();
    CityLODManager::RegisterType();
    CityWithResourceLODManager::RegisterType();
    ResourceBuildingLODControl::RegisterType();
    ResourceNoLODControl::RegisterType();
    ResourceBuildingLODManager::RegisterType();
    // The test behaviours are registered like the others, with no build condition around them.
    CityLODTest::RegisterType();
    ResourceBuildingLODTest::RegisterType();
    // The types from here to UILodOffset are reached through the LOD namespace. LODFade above and
    // LODLayer below have similar names but stand outside it.
    LOD::LodGroup::RegisterType();
    LOD::LodFadingConfig::RegisterType();
    LOD::RendererLodFading::RegisterType();
    LOD::GraphicLodFading::RegisterType();
    LOD::LodScaler::RegisterType();
    LOD::LodOffset::RegisterType();
    LOD::UILodOffset::RegisterType();
    MapCameraBorderClampByCurve::RegisterType();
    // The helpers from the editor folder are registered without a build switch, so their headers
    // have to compile wherever this function does.
    PositionSetter::RegisterType();
    DrawBounds::RegisterType();
    DrawRendererBounds::RegisterType();
    DrawLineStrip::RegisterType();
    DrawPolygon::RegisterType();
    RectangleMoveDebugger::RegisterType();
    FOVControl::RegisterType();
    // A free function instead of one type's static member: the marker types it covers are not
    // listed here.
    RegisterMapMarkers();
    CameraFollowTargetTest::RegisterType();
    ReplaceChildPrefab::RegisterType();
    LightningChain::RegisterType();
    FormationBuilder::RegisterType();
    PathFollow::RegisterType();
    // With no Field calls, this records just the name and the base.
    Reflect<HideLastLOD, Component>("HideLastLOD");
    LODLayer::RegisterType();
    CircleBorderLayer::RegisterType();
    DynamicObjectLayer::RegisterType();
    GridModelLayer::RegisterType();
    TileLayerDebugger::RegisterType();
    DrawRegion::RegisterType();
    FrontLayerObjectSetting::RegisterType();
    SplitFogLayer::RegisterType();
    CityTerritoryLayer::RegisterType();
    BlendTerrainLayer::RegisterType();
    VaryingTileSizeTerrainLayer::RegisterType();
    RailwayLayer::RegisterType();
    RadialFadingTransitionImpl::RegisterType();
    MaskTextureModifierBlur::RegisterType();
    RenderTextureBlendTerrainLayerDataDebug::RegisterType();
    // A type in its own right beside GridModelLayer, not a replacement: both are registered, each
    // under its own class.
    GridModelLayer2::RegisterType();
    RuntimeDecorationBorderLayer::RegisterType();
    ChangeObjectMaterial::RegisterType();
    RuntimeRegionLayer::RegisterType();
    RuntimeRegionColorLayer::RegisterType();
    RiverLayer::RegisterType();
    SplineLayer::RegisterType();
    RuntimeShapeLayer::RegisterType();
    Reflect<ModelBehaviour, Component>("ModelBehaviour");
    Reflect<MeshInstanceShadow, Component>("MeshInstanceShadow");
    Reflect<MeshGroupConfigData, Asset>("MeshGroupConfigData");
    // The base here is CurveConfig instead of Asset. Only the six offsets that BorderClampConfig
    // adds are listed; they are not the place for fields of the base.
    Reflect<BorderClampConfig, CurveConfig>("BorderClampConfig")
        .Field("bottomMinOffset", &BorderClampConfig::bottomMinOffset)
        .Field("bottomMaxOffset", &BorderClampConfig::bottomMaxOffset)
        .Field("topMinOffset", &BorderClampConfig::topMinOffset)
        .Field("topMaxOffset", &BorderClampConfig::topMaxOffset)
        .Field("viewZOffsetMin", &BorderClampConfig::viewZOffsetMin)
        .Field("viewZOffsetMax", &BorderClampConfig::viewZOffsetMax);
    // Derives from MapLayer, not directly from Component, and adds no fields in this call.
    Reflect<MapLayerLOD, MapLayer>("MapLayerLOD");
    MapDemoHost::RegisterType();
    ChangeMaterialInLOD::RegisterType();
    MapGroundLOD::RegisterType();
    MapCloudConf::RegisterType();
    MapCloud::RegisterType();
    CameraView::RegisterType();
    LodTerritoryLine::RegisterType();
    // Not a type registration but a second effect that each caller of this function gets. It
    // stands last, so the types above are already registered when the services go in.
    InstallNavigationServices();
}

} // namespace QEL::Map
