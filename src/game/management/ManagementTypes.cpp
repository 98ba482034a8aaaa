/*
 * Registers the city management's config types and windows in one call. The two config types do it
 * through their own RegisterType, while the windows and the views of their items go to
 * WndRegistry, grouped by feature. The types are passed as template arguments, which is why the
 * header of each one is included here.
 */
#include "game/management/ManagementTypes.h"

#include "game/management/BuildingInteractionConfig.h"
#include "game/management/CanteenConfig.h"
#include "game/management/building/UIBuildingDetails.h"
#include "game/management/building/UIBuildingHut.h"
#include "game/management/building/UIBuildingUpgrade.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "game/management/decree/PolicyItem.h"
#include "game/management/decree/PolicyMusicItem.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/decree/UIPolicyMusic.h"
#include "game/management/decree/UIPolicyPublish.h"
#include "game/management/inventory/UIRssInventory.h"
#include "game/management/inventory/UIRssInventoryContainer.h"
#include "game/management/msgboard/MsgBoardItems.h"
#include "game/management/msgboard/MsgDelegationDetail.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "game/management/ration/UIPopCook.h"
#include "game/management/ration/UIPopMenuSelect.h"
#include "game/management/ration/UIPopRationAllot.h"
#include "game/management/ration/UIRationCenter.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterManagementTypes()
{
    // The config types have no part in WndRegistry, so a new one needs its own call here.
    BuildingInteractionConfig::RegisterType();
    CanteenConfig::RegisterType();
    // A window is listed together with the item widgets it belongs with; a new window or item view
    // has to be added to one of these lists to be registered.
    WndRegistry::Register<UICityPolicy, UIPolicyPublish, UIPolicyMusic, PolicyItemWidget, PolicyMusicItemWidget>();
    WndRegistry::Register<UIRssInventory, UIRssInventoryDetail, UIRssInventoryContainerView>();
    WndRegistry::Register<UIRationCenter, UIPopCook, UIPopMenuSelect, FoodItemContainerView>();
    WndRegistry::Register<UIPopRationAllot>();
    WndRegistry::Register<UIBuildingUpgrade, UIBuildingDetails, UIBuildingHut, BuildQueueItemView>();
    WndRegistry::Register<UICreateBuilding, UICreateBuildingContainerView>();
    WndRegistry::Register<UIMsgBoard, MsgDelegationDetail, MsgBoardItemView, WorkerDelegateItemView>();
}

} // namespace Q7::ScriptGame
