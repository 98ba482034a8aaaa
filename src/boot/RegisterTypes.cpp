/*
 * Gathers the registration calls of the client's libraries in one sequence that ends with the
 * boot's own types, so one call registers them all.
 */
#include "boot/RegisterTypes.h"

#include "actors/RegisterTypes.h"
#include "boot/app/Boot.h"
#include "boot/gm/GmCommands.h"
#include "boot/gm/UIGM.h"
#include "boot/loading/BootLoadingView.h"
#include "core/RegisterTypes.h"
#include "engine/RegisterTypes.h"
#include "engine/reflect/Reflect.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideTypes.h"
#include "map/RegisterTypes.h"
#include "script/RegisterTypes.h"
#include "ui/RegisterTypes.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptCore {

void RegisterBootTypes()
{
    // Names engine::Component as the base of Boot; the text is the name it is registered under.
    engine::Reflect<Boot, engine::Component>("Boot");
    BootLoadingView::RegisterType();
    ScriptGame::Guide::RegisterGuideWindows();
    QEL::UI::WndRegistry::Register<ScriptGame::Gm::UIGM>();
    ScriptGame::Gm::RegisterGmCommands();
}

void RegisterClientTypes()
{
    engine::RegisterTypes();
    QEL::RegisterCoreTypes();
    QEL::Map::RegisterTypes();
    QEL::UI::RegisterTypes();
    RegisterActorTypes();
    // Unqualified, so the lookup starts in Q7::ScriptCore, while the libraries in other namespaces
    // are named in full.
    RegisterTypes();
    ScriptGame::RegisterTypes();
    RegisterBootTypes();
}

} // namespace Q7::ScriptCore
