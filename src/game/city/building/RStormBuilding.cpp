/*
 * Ties a building to the storm game: it registers as a target under its id, adds up the damage of
 * attacks and shows the widget that fits its repair state. Its one widget is tracked by
 * m_WidgetId, which SetWidgetId copies to the logic entity. A repair state change clears the old
 * widget before it opens the next, and a broken building has its model replaced. The paddle wheel
 * keeps a second bubble of its own, which in a cheat game follows the state of the city's wheel,
 * both on its own state changes and on the city wheel's event.
 */
#include "game/city/building/RStormBuilding.h"

#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/TimeUtil.h"
#include "engine/physics/BoxCollider.h"
#include "game/city/building/BuildingEvents.h"
#include "game/city/building/LPaddleWheel.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/kit/widget/ProgressBubbles.h"
#include "game/kit/widget/UnifyBubbles.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUtil.h"

namespace Q7::ScriptGame::City {
namespace {

using StormGame::RepairState;
using StormGame::StormGameMgr;

/// A decoration of the build shop, which the storm leaves alone.
constexpr int32_t kDecorationLabel = 3;

// No current game counts as not a cheat game.
bool IsCheatGame()
{
    const Ptr<XCfg::StormGame> game = StormGameMgr::I().CurrentGameCfg();
    return game && game->Cheat;
}

} // namespace

void RStormBuilding::OnCreate(const Ref<LCityEntity>& entity)
{
    RBuilding::OnCreate(entity);
    // OnDestroy removes the target by this copy, so the key is the one used here whatever ID()
    // returns by then.
    m_RegisteredId = ID();
    StormGame::StormTargets::Add(m_RegisteredId, *this);
}

void RStormBuilding::OnDestroy()
{
    // Clearing the widget writes to L, so it is done before the base takes the entity down.
    ClearWidget();
    StormGame::StormTargets::Remove(m_RegisteredId, *this);
    RBuilding::OnDestroy();
}

Ptr<XCfg::StormGameBuilding> RStormBuilding::StormBuildingCfg() const
{
    return StormGame::StormGameUtil::GetStormBuildingByBuildingCfgId(CfgID());
}

void RStormBuilding::SetWidgetId(int64_t id)
{
    // An unchanged id is not passed on either: clearing a building that has no widget leaves the
    // bubble id of L as it is.
    if (id == m_WidgetId) {
        return;
    }
    m_WidgetId = id;
    if (L) {
        L->SetBubbleId(id);
    }
}

void RStormBuilding::ClearWidget()
{
    if (m_WidgetId != 0) {
        UnifyWidgetMgr::I().Close(m_WidgetId);
    }
    SetWidgetId(0);
}

Vector3 RStormBuilding::TargetPos() const
{
    return L ? L->PlaceInfo.CenterPosition() : Vector3();
}

Vector3 RStormBuilding::TargetRenderPos() const
{
    // Until the model is there, the centre of the building's place stands in for it.
    const Ref<Node> model = SceneObject();
    return model ? model->Position() : TargetPos();
}

RectInt RStormBuilding::TargetRect() const
{
    return L ? L->PlaceInfo.AreaRect() : RectInt();
}

Vector3 RStormBuilding::TargetExtents() const
{
    const Ref<engine::Collider> collider = Collider();
    if (!collider) {
        return {5, 5, 5};
    }
    if (const Ref<engine::BoxCollider> box = collider.As<engine::BoxCollider>()) {
        return box->Size / 2;
    }
    return collider->WorldBounds().extents;
}

Ref<Node> RStormBuilding::AttackTargetGo() const
{
    return Actor ? Actor->ActorNode() : nullptr;
}

float RStormBuilding::AttackTargetRadius() const
{
    return CfgID() == XCfg::BuildingIDType::CityHall ? 5.0F : 2.0F;
}

bool RStormBuilding::IsAttackable() const
{
    const Ptr<XCfg::Building> row = BuildingCfg();
    return row && row->BuildShopLabel != kDecorationLabel;
}

bool RStormBuilding::CanBeAttack() const
{
    return IsAttackable();
}

void RStormBuilding::UnderAttack(StormGame::IAttack* /*attack*/, float damage)
{
    // The test is the shared IsAttackable and not the virtual CanBeAttack, so an override of
    // CanBeAttack has no say here. Damage adds up over the hits until SetDamage replaces the sum.
    if (IsAttackable() && SceneObject() && !StormGameMgr::I().IsPause()) {
        m_Damage += damage;
    }
}

bool RStormBuilding::CanBroken() const
{
    if (CfgID() != XCfg::BuildingIDType::CityHall) {
        return true;
    }
    // The city hall needs a current game with Cheat off; with no game it cannot break.
    const Ptr<XCfg::StormGame> game = StormGameMgr::I().CurrentGameCfg();
    return game && !game->Cheat;
}

void RStormBuilding::OnRepairBubbleClick()
{
    StormGame::StormGamePlayModule::I().StartRepair(*this);
}

void RStormBuilding::OnRepairStateChange(RepairState /*pre*/, RepairState cur)
{
    // Done for every new state, so a state without a case below ends with no widget.
    ClearWidget();
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    const Ref<RStormBuilding> self(this);
    switch (cur) {
    case RepairState::Damaged: {
        const auto para = New<UnifyProgressBubbleNumTxt::Para>();
        para->ClickAction = Action<>(this, &RStormBuilding::OnRepairBubbleClick);
        para->TargetId = ID();
        // A count of 3 reads "x3".
        para->FormatFunc = [](int64_t n) { return Format("x{0}", n); };
        SetWidgetId(widgets.Open<UnifyProgressBubbleNumTxt>(
            TargetRenderPos() + HpBubbleOffset, std::string(WidgetRgsConf::StormHp), para, WidgetCategory::Storm));
        // Needs the id just stored, so it follows SetWidgetId. The position given at opening is
        // only the start; this function supplies the later ones, and gives the bare offset once
        // self is empty.
        widgets.SetFollowTarget(m_WidgetId,
                                [self] { return self ? self->TargetRenderPos() + HpBubbleOffset : HpBubbleOffset; });
        break;
    }
    case RepairState::Repairing: {
        const auto para = New<UnifyProgressBubble::Para>();
        para->TargetId = ID();
        // The two offsets put the widgets on different sides of the model's position: with the
        // model at height 10, the damage bubble sits at 12.2 and this one at 8.5.
        SetWidgetId(widgets.Open<UnifyProgressBubble>(
            TargetRenderPos() + RepairBubbleOffset, std::string(WidgetRgsConf::StormHp), para, WidgetCategory::Storm));
        widgets.SetFollowTarget(
            m_WidgetId, [self] { return self ? self->TargetRenderPos() + RepairBubbleOffset : RepairBubbleOffset; });
        break;
    }
    case RepairState::Broken:
        OnBroken();
        break;
    default:
        break;
    }
}

void RStormBuilding::OnBroken()
{
    // OnBroken is public and can be called without a state change, so it clears the widget itself;
    // after OnRepairStateChange this finds nothing to close.
    ClearWidget();
    const Ptr<XCfg::Building> row = BuildingCfg();
    if (!row) {
        return;
    }
    // The wreck stands in for the building, tied to its neighbours again.
    ReplaceActorSceneObject(QEL::ToDisplayKeyAssetPath(row->DisplayKey, QEL::DisplayKeyType::Other));
}

void RStormPaddleWheel::OnCreate(const Ref<LCityEntity>& entity)
{
    RStormBuilding::OnCreate(entity);
    EventMgr::I().RegisterEvent(this, &RStormPaddleWheel::OnPaddleWheelStateUpdate);
}

void RStormPaddleWheel::OnDestroy()
{
    CloseBubble();
    RStormBuilding::OnDestroy();
    EventMgr::I().UnregisterEvent(this);
}

void RStormPaddleWheel::OnEntityStateChange(CityEntityState curr, CityEntityState prev)
{
    RStormBuilding::OnEntityStateChange(curr, prev);
    // What the bubble shows depends on the city's logic wheel and not on the state passed in, so
    // that wheel is looked up anew.
    RefreshStormPaddleWheelBubble(CityEntityMgr::I().OneLCityBuilding<LPaddleWheel>(XCfg::BuildingIDType::PaddleWheel));
}

void RStormPaddleWheel::OnPaddleWheelStateUpdate(const Event::TEventPaddleWheelStateUpdate& event)
{
    RefreshStormPaddleWheelBubble(event.PaddleWheel);
}

bool RStormPaddleWheel::CanBeAttack() const
{
    // Replaces the base test instead of adding to it: the decoration label plays no part, and with
    // no current game the wheel can be attacked.
    return !IsCheatGame();
}

void RStormPaddleWheel::CloseBubble()
{
    if (m_BubbleId != 0) {
        UnifyWidgetMgr::I().Close(m_BubbleId);
        m_BubbleId = 0;
    }
}

void RStormPaddleWheel::RefreshStormPaddleWheelBubble(const Ref<LPaddleWheel>& paddleWheel)
{
    if (!IsCheatGame()) {
        return;
    }
    // The old bubble goes before the checks below, so a missing wheel, or a state without a case,
    // leaves none.
    CloseBubble();
    if (!paddleWheel) {
        return;
    }
    UnifyWidgetMgr& widgets = UnifyWidgetMgr::I();
    const Ref<RStormPaddleWheel> self(this);
    // Makes a follow function for a given offset; the offset is copied into it, since it is called
    // long after this method has returned.
    const auto follow = [self](Vector3 offset) {
        return [self, offset] { return self ? self->TargetRenderPos() + offset : offset; };
    };
    switch (paddleWheel->State) {
    case CityEntityState::WorkerPreparing:
    case CityEntityState::UpgradePreparing: {
        const auto para = New<UnifyIconTxtBubble::Para>();
        para->Icon = 1511000021;
        para->Txt = LocalizationMgr::Get("LC_MENU_worker_waiting");
        m_BubbleId =
            widgets.Open<UnifyIconTxtBubble>(TargetRenderPos() + ProgressOffset, "", para, WidgetCategory::Storm);
        widgets.SetFollowTarget(m_BubbleId, follow(ProgressOffset));
        break;
    }
    case CityEntityState::Normal: {
        const auto para = New<UnifyIconBubble::Para>();
        para->Icon = 1511000383;
        m_BubbleId = widgets.Open<UnifyIconBubble>(TargetRenderPos() + BubbleOffset,
                                                   std::string(WidgetRgsConf::StylePaddleWheelReadyMove), para,
                                                   WidgetCategory::Storm);
        widgets.SetFollowTarget(m_BubbleId, follow(BubbleOffset));
        break;
    }
    case CityEntityState::Repairing: {
        const auto para = New<UnifyProgressBubbleNumTxt::Para>();
        para->Icon = 1511000391;
        // The id of the city's wheel and not of this building, as it is the city wheel's repair
        // that is shown.
        para->TargetId = paddleWheel->ID();
        para->FormatFunc = [](int64_t seconds) { return TimeUtil::FormatTimeHms(seconds); };
        m_BubbleId = widgets.Open<UnifyProgressBubbleNumTxt>(
            TargetRenderPos() + ProgressOffset, std::string(WidgetRgsConf::BuildUpgrade), para, WidgetCategory::Storm);
        widgets.SetFollowTarget(m_BubbleId, follow(ProgressOffset));
        break;
    }
    default:
        break;
    }
}

} // namespace Q7::ScriptGame::City
