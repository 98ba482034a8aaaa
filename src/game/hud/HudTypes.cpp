/*
 * Registers the HUD's types in a single call: configs and components each through their own
 * `RegisterType`, windows and panels together through `WndRegistry`.
 */
#include "game/hud/HudTypes.h"

#include "game/hud/CostPopup.h"
#include "game/hud/UICountdown.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIWorkerStatusTips.h"
#include "game/hud/locator/LocatorKeepOut.h"
#include "game/hud/locator/UILocator.h"
#include "game/hud/reward/FlyIconConfig.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/hud/reward/UIReward.h"
#include "game/hud/tips/ResFloatTipsTypes.h"
#include "game/hud/tips/UIResFloatTipsContainers.h"
#include "game/hud/tips/UIResFloatTipsWnd.h"
#include "game/hud/tips/UITips.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterHudTypes()
{
    FlyIcon::FlyIconConfig::RegisterType();
    Reward::RewardAnimCtrl::RegisterType();
    ResFloatTipsConfig::RegisterType();
    UILocatorComponent::RegisterType();
    LocatorMayCover::RegisterType();
    // The panels that make up the city screen, such as the resource and quest panels, are not in
    // this list: the constructor of `UIHud` ties them to their nodes with `RegisterContainer`.
    WndRegistry::Register<UIHud, UICountdown, Reward::UIReward, FlyIcon::UIFlyIcon, UIResFloatTipsWnd,
                          UIResFloatTipsNormalContainer, UITips, UIItemTips, UILocator, CostPopup,
                          UIWorkerStatusTips>();
}

} // namespace Q7::ScriptGame
