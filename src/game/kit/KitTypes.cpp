/*
 * Gathers the type registrations of the UI kit behind one call. Components and settings register
 * through their own static functions, the widget views through a shared one, and UIWidgetsRootView
 * directly with the window registry. The calls run one after another, and a kit type added later
 * needs its own line in this list.
 */
#include "game/kit/KitTypes.h"

#include "game/kit/components/UICollider.h"
#include "game/kit/components/UIFlipDigits.h"
#include "game/kit/components/UIHpComponent.h"
#include "game/kit/components/UIQteComp.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/redpoint/RedPointUnit.h"
#include "game/kit/utils/CustomFollow.h"
#include "game/kit/widget/UnifyWidgetConfig.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/kit/widget/WidgetViews.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterKitTypes()
{
    UnifyWidgetConfig::RegisterType();
    UIHpComponent::RegisterType();
    UICollider::RegisterType();
    UIFlipAnim::RegisterType();
    UIFlipDigits::RegisterType();
    UIFlipDigitsComp::RegisterType();
    UIQteComp::RegisterType();
    RedPointUnit::RegisterType();
    UIItemComponent::RegisterType();
    CustomFollow::RegisterType();
    AnimNodeConfig::RegisterType();
    RegisterWidgetViews();
    WndRegistry::Register<UIWidgetsRootView>();
}

} // namespace Q7::ScriptGame
