#include "game/kit/KitTypes.h"

#include "game/kit/components/UIHpComponent.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/kit/widget/UnifyWidgetConfig.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/kit/widget/WidgetViews.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterKitTypes()
{
    UnifyWidgetConfig::RegisterType();
    UIHpComponent::RegisterType();
    RedPointUnit::RegisterType();
    RegisterWidgetViews();
    WndRegistry::Register<UIWidgetsRootView>();
}

} // namespace Q7::ScriptGame
