/*
 * Registers the fields of two debugging components under their names, and discards the first one's
 * material when the component is destroyed.
 */
#include "water/effects/HVN_Debug_GUI.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/ui/graphics/RawImage.h"
#include "water/system/WaterSystem.h"

namespace HVN {

void HVN_Debug_GUI::RegisterType()
{
    engine::Reflect<HVN_Debug_GUI, engine::Component>("HVN_Debug_GUI")
        .Field("WaterSystemDebug", &HVN_Debug_GUI::WaterSystemDebug)
        .Field("TestMat", &HVN_Debug_GUI::TestMat)
        .Field("DebugSize", &HVN_Debug_GUI::DebugSize)
        .Field("IsDipTexOn", &HVN_Debug_GUI::IsDipTexOn)
        .Field("IsFoamTexOn", &HVN_Debug_GUI::IsFoamTexOn)
        .Field("IsLOD0On", &HVN_Debug_GUI::IsLOD0On)
        .Field("IsLOD1On", &HVN_Debug_GUI::IsLOD1On)
        .Field("IsLOD2On", &HVN_Debug_GUI::IsLOD2On);
}

// Discards the material itself, not just this reference, so a material that others still use must
// not be assigned here. Clearing the pointer makes a second call harmless.
void HVN_Debug_GUI::OnDestroy()
{
    if (TestMat) {
        TestMat->Discard();
        TestMat = nullptr;
    }
}

void HVN_Debug_Image::RegisterType()
{
    engine::Reflect<HVN_Debug_Image, engine::Component>("HVN_Debug_Image")
        .Field("WaterSystemDebug", &HVN_Debug_Image::WaterSystemDebug)
        .Field("Image", &HVN_Debug_Image::Image);
}

} // namespace HVN
