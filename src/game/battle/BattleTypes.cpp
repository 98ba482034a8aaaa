#include "game/battle/BattleTypes.h"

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
    WndRegistry::Register<UIBattle, UIEditTroop, UIHeroDetail, UIRoomList, UIRoomWait, UIBattleHistory, UIAttrList,
                          UIBattleResult, UIBattleExit>();
}

} // namespace Q7::ScriptGame
