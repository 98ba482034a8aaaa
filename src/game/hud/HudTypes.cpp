#include "game/hud/HudTypes.h"

#include "game/hud/UICountdown.h"
#include "game/hud/UIHud.h"
#include "game/hud/reward/FlyIconConfig.h"
#include "game/hud/reward/RewardAnimCtrl.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/hud/reward/UIReward.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterHudTypes()
{
    FlyIcon::FlyIconConfig::RegisterType();
    Reward::RewardAnimCtrl::RegisterType();
    WndRegistry::Register<UIHud, UICountdown, Reward::UIReward, FlyIcon::UIFlyIcon>();
}

} // namespace Q7::ScriptGame
