#include "boot/RegisterTypes.h"

#include "boot/app/Boot.h"
#include "boot/gm/GmCommands.h"
#include "boot/gm/UIGM.h"
#include "boot/loading/BootLoadingView.h"
#include "engine/reflect/Reflect.h"
#include "game/guide/GuideTypes.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptCore {

void RegisterBootTypes()
{
    engine::Reflect<Boot, engine::Component>("Boot");
    BootLoadingView::RegisterType();
    ScriptGame::Guide::RegisterGuideWindows();
    QEL::UI::WndRegistry::Register<ScriptGame::Gm::UIGM>();
    ScriptGame::Gm::RegisterGmCommands();
}

} // namespace Q7::ScriptCore
