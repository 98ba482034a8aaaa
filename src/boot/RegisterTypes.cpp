#include "boot/RegisterTypes.h"

#include "boot/app/Boot.h"
#include "boot/loading/BootLoadingView.h"
#include "engine/reflect/Reflect.h"
#include "game/guide/GuideTypes.h"

namespace Q7::ScriptCore {

void RegisterBootTypes()
{
    engine::Reflect<Boot, engine::Component>("Boot");
    BootLoadingView::RegisterType();
    ScriptGame::Guide::RegisterGuideWindows();
}

} // namespace Q7::ScriptCore
