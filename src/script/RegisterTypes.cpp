/*
 * Runs the library's registrations in one fixed sequence. Components and assets each register
 * through a static method of their own, the tree nodes through one shared function, and the
 * windows as a single list of types. Nothing is returned, so the caller learns of no outcome.
 */
#include "script/RegisterTypes.h"

#include "script/camera/CameraConfig.h"
#include "script/camera/ShakeScheme.h"
#include "script/connection/UIServerMaintains.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/graphics/GraphicsInit.h"
#include "script/screen/DrawRendererBounds.h"
#include "script/screen/ScreenOrientationChecker.h"
#include "script/settings/CacheSystemConfig.h"
#include "script/settings/ClientConfig.h"
#include "script/startup/BootLocale.h"
#include "script/startup/BootMessage.h"
#include "script/tips/UIFloatTips.h"
#include "script/trees/UITasks.h"
#include "script/widgets/CircleLayoutGroup.h"
#include "script/widgets/QELScrollView.h"
#include "script/widgets/StatefulWidgets.h"
#include "script/widgets/UILoginProtocol.h"
#include "script/widgets/UITextTyper.h"
#include "script/widgets/WorkerBorders.h"
#include "script/worldmap/MapLayerMgrEx.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptCore {

void RegisterTypes()
{
    CameraConfig::RegisterType();
    ShakeScheme::RegisterType();
    CacheSystemConfig::RegisterType();
    ClientConfig::RegisterType();
    BootLocale::RegisterType();
    BootMessage::RegisterType();
    GraphicsInit::RegisterType();
    MapLayerVaryingTileSizeGround::RegisterType();
    MapLayerMgrEx::Prepare();
    ScreenOrientationChecker::RegisterType();
    DrawRendererBounds::RegisterType();
    CircleLayoutGroup::RegisterType();
    StatefulImage::RegisterType();
    StatefulText::RegisterType();
    UITextTyper::RegisterType();
    QELScrollView::RegisterType();
    // The tree nodes sit behind one function, so a new node type is added there and not here.
    RegisterTreeTypes();
    UIWorkerBorder::RegisterType();
    UIWorkerBuffLines::RegisterType();
    UIWorkerBorderBuff::RegisterType();
    UIWorkerBorderCircleBuff::RegisterType();
    UIWorkerCompareBorderItem::RegisterType();
    // Windows are passed as types alone, with no name given in this call. A new window class of
    // the library joins this list.
    WndRegistry::Register<UIFloatTips, UISingleFloatTips, UISingleFloatAlert, UICommonPopWnd, UIReConnecting,
                          UIServerMaintains, UILoginProtocol>();
}

} // namespace Q7::ScriptCore
