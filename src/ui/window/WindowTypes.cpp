/*
 * Makes the window framework's types known to the engine in one call. Some types bring their own
 * RegisterType, while others are described here through Reflect with the methods, fields and
 * required components they expose. It also registers the framework's own window and queues the
 * sprite atlas setup for startup.
 */
#include "ui/window/WindowTypes.h"

#include "engine/loop/Lifecycle.h"
#include "engine/reflect/Reflect.h"
#include "ui/blur/UIBlur.h"
#include "ui/blur/UICommonBluredBackground.h"
#include "ui/blur/UIGrabPassFeature.h"
#include "ui/mask/QELMapBlock.h"
#include "ui/mask/QELUIMaskLayer.h"
#include "ui/mask/UIGlobalScreenMask.h"
#include "ui/root/EngineEventRelays.h"
#include "ui/root/LifecycleEventRelay.h"
#include "ui/root/SpriteAtlasLoader.h"
#include "ui/root/SyncCanvasSortLayer.h"
#include "ui/root/UICamera.h"
#include "ui/utility/ColorInferer.h"
#include "ui/window/UIConfig.h"
#include "ui/window/WndRegistry.h"

namespace QEL::UI {

void RegisterWindowTypes()
{
    ColorInferer::RegisterType();
    QELUIMaskLayer::RegisterType();
    SyncCanvasSortLayer::RegisterType();
    UIBlur::RegisterType();
    UICommonBluredBackground::RegisterType();
    UIConfig::RegisterType();
    UIGrabPassFeature::RegisterType();

    // These types are described in place, so a renamed or removed member must be changed here as
    // well.
    Reflect<EngineAnimationEventToCallback, Component>("EngineAnimationEventToCallback")
        .Method("NewEvent", &EngineAnimationEventToCallback::NewEvent);
    Reflect<EngineVisibleFuncToAction, Component>("EngineVisibleFuncToAction");
    Reflect<LifecycleEventRelay, Component>("LifecycleEventRelay");
    Reflect<QELMapBlock, UiComponent>("QELMapBlock")
        .Field("BlockMapClick", &QELMapBlock::BlockMapClick)
        .Field("BlockMapDrag", &QELMapBlock::BlockMapDrag);
    Reflect<UICamera, Component>("UICamera").Requires<Camera>();

    WndRegistry::Register<UIGlobalScreenMask>();
    // Init does not run here; only its address is handed over, to be called at the earliest
    // startup stage.
    Lifecycle::OnStartup(StartupStage::Earliest).Add(&SpriteAtlasLoader::Init);
}

} // namespace QEL::UI
