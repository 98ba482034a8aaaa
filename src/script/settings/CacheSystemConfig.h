/*
 * Holds plain numbers and switches with their defaults; nothing here enforces a limit or checks a
 * value, so a zero or negative count is stored as it is.
 */
#pragma once

#include "core/singleton/SingletonConfig.h"
#include "engine/assets/Asset.h"
#include "script/Fwd.h"

namespace Q7::ScriptCore {

/// The limits of the caches and pools, reached as `SingletonConfig<CacheSystemConfig>::I()`.
class CacheSystemConfig : public Asset
{
public:
    // Defined apart from this header, together with the registration of the client's other
    // settings. A new field needs a line there as well, or reflection will not know it.
    static void RegisterType();

    // The initial values below are what a newly made object holds until something sets its fields.
    int ActorTypeMaxCount = 20;
    int ActorElementMaxCount = 50;
    int ActiveActorTypeMaxCount = 20;
    int ActiveActorElementMaxCount = 50;
    bool ActorNodeCache = false;
    int ModelTypeMaxCount = 3;
    int SceneTypeMaxCount = 3;
    int SpineTypeMaxCount = 10;
    int AnimObjsTypeMaxCount = 50;
    int CacheBlurMaxCount = 10;
    int AnimObjsElementMaxCount = 10;
    int UIMapWidgetTypeMaxCount = 10;
    int UIMapWidgetElementMaxCount = 10;
    int EffectTypeMaxCount = 30;
    int EffectElementMaxCount = 20;
    int EffectExistMaxCount = 240;
    int UiTypeMaxCount = 10;
    bool AssetBundleAutoGC = false;
    /// In seconds.
    float AssetBundleAutoGCInterval = 30;
    bool EnableAssetSystemAsyncToSync = false;
    int BattleEffectExistMaxCount = 100;
    int NormalEffectExistMaxCount = 100;
};

} // namespace Q7::ScriptCore
