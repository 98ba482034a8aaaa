/*
 * Makes the card battle's windows and the rows inside them known to the window registry, in two
 * calls.
 */
#include "game/battle/BattleTypes.h"

#include "game/battle/BattleItems.h"
#include "game/battle/HeroItems.h"
#include "game/battle/UIAttrList.h"
#include "game/battle/UIBattle.h"
#include "game/battle/UIBattleExit.h"
#include "game/battle/UIBattleHistory.h"
#include "game/battle/UIBattleResult.h"
#include "game/battle/UIEditTroop.h"
#include "game/battle/UIHeroDetail.h"
#include "game/battle/UIRoomList.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterBattleTypes()
{
    using namespace Battle;
    // A new battle window belongs in this list. A new row view that is bound to cloned nodes, as
    // `UIAttrInfoView` is in the attribute list, belongs in the second one.
    WndRegistry::Register<UIBattle, UIEditTroop, UIHeroDetail, UIRoomList, UIRoomWait, UIBattleHistory, UIAttrList,
                          UIBattleResult, UIBattleExit>();
    // The rows, which their windows copy, each with a template of its own.
    WndRegistry::Register<UICardInfoView, UIBattleInfoView, UIBuffInfoView, UIHeroInfoView, UIAttrInfoView,
                          UITroopInfoView, UISkillInfoView, UIRoomInfoView>();
}

} // namespace Q7::ScriptGame
