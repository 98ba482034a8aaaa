#include "game/city/sea/RCityShark.h"

#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "core/scene/Hierarchy.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/sea/SharkCtrl.h"
#include "game/fishing/FishingGameMgr.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"

namespace Q7::ScriptGame::City {

int32_t RCityShark::DisplayKey() const
{
    XCfg::CityUnitShark::Container& table = XCfg::CityUnitShark::I();
    const int32_t cfgId = L ? L->CfgID() : 0;
    return table.Contains(cfgId) ? table.Get(cfgId)->Displaykey : 0;
}

void RCityShark::OnLoad()
{
    const Ref<Node> node = Actor ? Actor->ActorNode() : nullptr;
    if (!node) {
        return;
    }
    m_Shark = QEL::Common::CheckAddComponent<SharkCtrl>(node);
    const Ptr<LCityEntity> hall = CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::CityHall);
    // Placed before the strategy starts: its first step asks for a path from where the model stands, and an unplaced
    // model stands at the grid's corner.
    RefreshPosition();
    m_Shark->SetMoveStrategy(New<AroundCityMoveStrategy>(hall ? hall->ID() : 0));

    const Ptr<UnifyIconBubble::Para> para = New<UnifyIconBubble::Para>();
    para->ClickAction = {this, &RCityShark::OnBubbleClick};
    para->Icon = DisplayKey();
    // The shark crosses the screen at a few hundred pixels a second, and a finger lands where the eye saw the bubble
    // a moment before: the bubble takes taps from around its trail.
    para->Reach = kBubbleReach;
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    const int64_t id = widgets.Open<UnifyIconBubble>(Actor->position() + BubbleOffsetY, "", para, WidgetCategory::City);
    if (L) {
        L->SetBubbleId(id);
    }
    widgets.SetFollowTarget(id, [actor = Ref<ScriptCore::QELActor>(Actor)] {
        return actor ? actor->position() + BubbleOffsetY : Vector3::Zero;
    });
}

void RCityShark::CloseBubble()
{
    UnifyWidgetMgr::I().Close(BubbleId(), false);
    if (L) {
        L->SetBubbleId(0);
    }
}

void RCityShark::OnUnload()
{
    // The controller goes with the model; the bubble is opened again by the next load.
    CloseBubble();
    m_Shark = nullptr;
}

void RCityShark::OnDestroy()
{
    CloseBubble();
}

void RCityShark::OnBubbleClick()
{
    if (L && FishingGame::FishingGameMgr::City2FishingGame) {
        FishingGame::FishingGameMgr::City2FishingGame(std::any(Ptr<LCityEntity>(L)));
    }
}

} // namespace Q7::ScriptGame::City
