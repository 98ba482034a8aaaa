/*
 * Registers the water types by calling each one's own static `RegisterType`. What a type exposes
 * is decided there, such as the fields of `HV_Buoyancy` and its enum `ModelSourceEnum`.
 */
#include "water/RegisterTypes.h"

#include "water/buoyancy/FakeBuoyancy.h"
#include "water/buoyancy/HV_Buoyancy.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/dynamic/HV_DynamicWaves.h"
#include "water/dynamic/HV_InteractWithWater.h"
#include "water/effects/GameRoleColor.h"
#include "water/effects/HVN_Debug_GUI.h"
#include "water/effects/PostProcessingListener.h"
#include "water/effects/WaterSystemInteractObj.h"
#include "water/fft/FFT_GPU.h"
#include "water/flow/HV_FlowMap.h"
#include "water/flow/HV_FluidsSimulation2D.h"
#include "water/heights/HVN_FFT_ToHeightMap.h"
#include "water/mesh/WaterMeshRenderer.h"
#include "water/reflection/HVN_CameraReflection.h"
#include "water/river/HVN_SplineMesh.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/system/WaterSystem.h"

namespace HVN {

void RegisterTypes()
{
    // The list is kept by hand: a new component needs its header above and a line here. One header
    // can hold several, as `FakeBuoyancy.h` does with `FakeBuoyancExplore`; its
    // `HV_CustomFixedUpdate` is a plain helper without a `RegisterType`, so it has no line.
    FFT_GPU::RegisterType();
    WaterSystem::RegisterType();
    HV_Buoyancy::RegisterType();
    FakeBuoyancy::RegisterType();
    FakeBuoyancExplore::RegisterType();
    HVN_SplineMesh::RegisterType();
    HVN_FFT_ToHeightMap::RegisterType();
    HVN_CameraReflection::RegisterType();
    WaterMeshRenderer::RegisterType();
    HV_InteractWithWater::RegisterType();
    HV_DynamicWaves::RegisterType();
    OrthoDepthParams::RegisterType();
    HV_ShorelineWaves::RegisterType();
    FlowMapData::RegisterType();
    HV_FlowMap::RegisterType();
    HV_FluidsSimulation2D::RegisterType();
    PostProcessingListener::RegisterType();
    GameRoleColor::RegisterType();
    WaterSystemInteractObj::RegisterType();
    HVN_Debug_GUI::RegisterType();
    HVN_Debug_Image::RegisterType();
}

} // namespace HVN
