#include "script/RegisterTypes.h"

#include "script/camera/CameraConfig.h"
#include "script/camera/ShakeScheme.h"
#include "script/connection/UIServerMaintains.h"
#include "script/dialog/UICommonPopWnd.h"
#include "script/settings/CacheSystemConfig.h"
#include "script/settings/ClientConfig.h"
#include "script/startup/BootLocale.h"
#include "script/startup/BootMessage.h"
#include "script/tips/UIFloatTips.h"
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
    WndRegistry::Register<UIFloatTips, UISingleFloatTips, UISingleFloatAlert, UICommonPopWnd, UIReConnecting,
                          UIServerMaintains>();
}

} // namespace Q7::ScriptCore
