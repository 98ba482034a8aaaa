#include "boot/RegisterTypes.h"

#include "boot/app/Boot.h"
#include "boot/loading/BootLoadingView.h"
#include "boot/screen/UIBlackScreenImage.h"
#include "boot/screen/UIBlackScreenText.h"
#include "engine/reflect/Reflect.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptCore {

void RegisterBootTypes()
{
    engine::Reflect<Boot, engine::Component>("Boot");
    BootLoadingView::RegisterType();
    QEL::UI::WndRegistry::Register<UIBlackScreenImage, UIBlackScreenText>();
}

} // namespace Q7::ScriptCore
