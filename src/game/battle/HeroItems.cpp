/*
 * Fills hero cards and turns taps on them into events. The list item and the chosen slot each hold
 * a view and a hero row, share ShowHero for the drawing and Listen for the input, and know nothing
 * of the window around them. SetTroop is the entry to both: it stores the row, attaches the
 * listeners and redraws. The handlers read the stored row when the tap comes, so an event carries
 * the hero shown at that moment.
 */
#include "game/battle/HeroItems.h"

#include "base/text/Format.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleEvents.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/UIWnd.h"

namespace Q7::ScriptGame::Battle {
namespace {

/// A re-bound view never calls two items: the taps of the one before go first.
void Listen(const Ref<Node>& target, PointerHandler click, PointerHandler longPress)
{
    UIWnd::RemoveListener(EventTriggerType::Click, target);
    UIWnd::RemoveListener(EventTriggerType::LongPressBegin, target);
    UIWnd::AddListener(EventTriggerType::Click, target, std::move(click));
    UIWnd::AddListener(EventTriggerType::LongPressBegin, target, std::move(longPress));
}

} // namespace

void ShowHero(const UIHeroInfoView& view, const XCfg::BattleTroop& troop)
{
    view.TxtLevel->SetText(Format("LV.{0}", troop.Level));
    view.TxtName->SetText(troop.Name);
    // Both pictures come from the same display key; only the key type tells the head from the
    // soldier type.
    QEL::ResourceMgr::LoadImage(view.ImgHead, QEL::ToDisplayKeyAssetPath(troop.DisplayKey, QEL::DisplayKeyType::Image));
    QEL::ResourceMgr::LoadImage(view.ImgSoldierType,
                                QEL::ToDisplayKeyAssetPath(troop.DisplayKey, QEL::DisplayKeyType::Icon));
    // Stars add up, and each is set both ways because a view is reused: with `Star` 2 the first
    // two show and the third is hidden.
    view.GoStar1->SetActive(troop.Star >= 1);
    view.GoStar2->SetActive(troop.Star >= 2);
    view.GoStar3->SetActive(troop.Star >= 3);
}

void UIHeroInfoItem::SetTroop(const Ptr<XCfg::BattleTroop>& troop)
{
    m_Troop = troop;
    m_View->Root->SetActive(true);
    RegisterEvents();
    Refresh();
}

void UIHeroInfoItem::Refresh()
{
    // Without a hero the card keeps its last contents.
    if (m_Troop) {
        ShowHero(*m_View, *m_Troop);
    }
}

void UIHeroInfoItem::RegisterEvents()
{
    Listen(m_View->GoImgHero, {this, &UIHeroInfoItem::OnClickHero}, {this, &UIHeroInfoItem::OnLongPressHero});
}

void UIHeroInfoItem::OnClickHero()
{
    QEL::EventMgr::I().FireEvent(this, TEventHeroData{.IsLongPress = false, .Troop = m_Troop});
}

void UIHeroInfoItem::OnLongPressHero()
{
    QEL::EventMgr::I().FireEvent(this, TEventHeroData{.IsLongPress = true, .Troop = m_Troop});
}

void UISelectedHeroItem::SetTroop(const Ptr<XCfg::BattleTroop>& troop)
{
    m_Troop = troop;
    RegisterEvents();
    Refresh();
}

bool UISelectedHeroItem::IsSelectedThis(const XCfg::BattleTroop& troop) const
{
    return m_Troop && m_Troop->Id == troop.Id;
}

int64_t UISelectedHeroItem::GetTroopId() const
{
    // 0 stands for an empty slot.
    return m_Troop ? m_Troop->Id : 0;
}

void UISelectedHeroItem::Refresh()
{
    // Exactly one of the two nodes is visible, so an emptied slot needs no clearing of its old
    // texts and images.
    m_View->GoEmpty->SetActive(!m_Troop);
    m_View->GoImgHero->SetActive(m_Troop != nullptr);
    if (m_Troop) {
        ShowHero(*m_View, *m_Troop);
    }
}

void UISelectedHeroItem::RegisterEvents()
{
    Listen(m_View->GoImgHero, {this, &UISelectedHeroItem::OnClickHero}, {this, &UISelectedHeroItem::OnLongPressHero});
}

void UISelectedHeroItem::OnClickHero()
{
    QEL::EventMgr::I().FireEvent(this, TEventSelectedHeroData{.Troop = m_Troop});
}

void UISelectedHeroItem::OnLongPressHero()
{
    // An empty slot has no detail to show.
    if (m_Troop) {
        QEL::EventMgr::I().FireEvent(this, TEventHeroData{.IsLongPress = true, .Troop = m_Troop});
    }
}

} // namespace Q7::ScriptGame::Battle
