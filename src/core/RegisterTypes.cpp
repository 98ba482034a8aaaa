/*
 * Describes the core library's settings assets and components to the reflection registry, giving
 * each a name, usually a base, and the fields it exposes by member pointer. RegisterCoreTypes is
 * the way in: it runs the two local helpers, then lets four more types register themselves.
 */
#include "core/RegisterTypes.h"

#include "core/audio/AudioConfig.h"
#include "core/audio/SoundEmitter.h"
#include "core/math/TrackInfo.h"
#include "core/module/ModuleConfig.h"
#include "core/quality/QualityConfig.h"
#include "core/quality/QualitySetting.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/scene/CommonProperty.h"
#include "core/scene/StencilTool.h"
#include "core/values/StringMixedDictionary.h"
#include "core/vibration/VibrationScheme.h"
#include "engine/reflect/Reflect.h"

namespace QEL {
namespace {

void RegisterSettings()
{
    Reflect<QELProjectSetting, Asset>("QELProjectSetting");
    // The registered base is Asset, although the C++ class derives from it by way of
    // QELProjectSetting.
    Reflect<AudioConfig, Asset>("AudioConfig").Field("Banks", &AudioConfig::Banks);

    // Registered without a base, unlike the assets around it, and ahead of the asset that has the
    // ModuleInitFunc field.
    Reflect<ModuleConfig::InitFunc>("ModuleInitFunc")
        .Field("TypeName", &ModuleConfig::InitFunc::TypeName)
        .Field("MethodName", &ModuleConfig::InitFunc::MethodName);
    Reflect<ModuleConfig, Asset>("ModuleConfig").Field("ModuleInitFunc", &ModuleConfig::ModuleInitFunc);

    Reflect<QualityConfig, Asset>("QualityConfig")
        .Field("defaultVariant", &QualityConfig::defaultVariant)
        .Field("VariantMap", &QualityConfig::VariantMap);
}

void RegisterComponents()
{
    Reflect<CommonProperty, Component>("CommonProperty").Field("Properties", &CommonProperty::Properties);
    // No fields are named here or for SoundEmitter, so the registry gets just the type and its
    // base.
    Reflect<QualitySetting, Component>("QualitySetting");
    Reflect<SoundEmitter, Component>("SoundEmitter");
    Reflect<StencilTool, Component>("StencilTool")
        .Field("KeepStencilOp", &StencilTool::KeepStencilOp)
        .Field("KeepStencilID", &StencilTool::KeepStencilID)
        .Field("KeepStencilComp", &StencilTool::KeepStencilComp);
}

} // namespace

void RegisterCoreTypes()
{
    RegisterSettings();
    RegisterComponents();
    DisplayKeyMap::RegisterType();
    StringMixedDictionary::RegisterType();
    TrackInfo::RegisterType();
    VibrationScheme::RegisterType();
}

} // namespace QEL
