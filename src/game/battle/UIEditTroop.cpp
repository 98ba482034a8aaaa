/*
 * Lets the player fill three hero slots and takes them from there into a battle. Clicks on heroes
 * and slots arrive as events, change a slot and rebuild the hero list through RefreshHeroList.
 * With all slots filled, OnReqRoomList asks for the rooms; the answer opens the room list, whose
 * join and create events send the chosen troop ids. Later events swap the windows, first to the
 * waiting room and then to the battle.
 */
#include "game/battle/UIEditTroop.h"

#include "base/text/Format.h"
#include "config/tables/battle.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/HeroItems.h"
#include "game/battle/UIBattle.h"
#include "game/battle/UIHeroDetail.h"
#include "game/battle/UIRoomList.h"
#include "game/kit/config/ConfigUtil.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "script/tips/FloatTips.h"
#include "ui/helpers/Nodes.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::Battle {
namespace {

// Tied to the layout, which must have a SelectedHero node for each slot, and to the tip in
// OnReqRoomList, which spells out the 3.
constexpr int kSlots = 3;

void Tip(const std::string& text)
{
    FloatTips::I().FloatMsg(text, FloatTips::TipsType::Normal, FloatTips::kDefaultDisplayKey);
}

} // namespace

UIEditTroop::UIEditTroop()
{
    m_WndType = WndType::FullScreen;
}

void UIEditTroop::OnLoad()
{
    V->GoBtnBack = {this, &UIEditTroop::OnBack};
    V->GoBtnStart = {this, &UIEditTroop::OnReqRoomList};
    // Counts from 1 because the number goes into the node's name, from SelectedHero1 to
    // SelectedHero3.
    for (int i = 1; i <= kSlots; ++i) {
        const Ref<Node> slot = QEL::UI::UIHelper::GetChild(V->Root, Format("SelectedHeroes/SelectedHero{0}", i));
        const Ptr<UISelectedHeroItem> item = New<UISelectedHeroItem>(BindView<UISelectedHeroView>(slot));
        item->SetTroop(nullptr);
        m_SelectedHeroItems.push_back(item);
    }
    // This node is only the template that RefreshHeroList clones, so it stays hidden while each
    // clone is switched on.
    V->GoHeroInfo->SetActive(false);
}

void UIEditTroop::OnRegisterEvents()
{
    QEL::EventMgr& events = QEL::EventMgr::I();
    events.RegisterEvent(this, &UIEditTroop::OnSelectedHeroClick);
    events.RegisterEvent(this, &UIEditTroop::OnHeroInfoClick);
    events.RegisterEvent(this, &UIEditTroop::OnTEventBattleRoomListNtf);
    events.RegisterEvent(this, &UIEditTroop::OnJoinRoomClick);
    events.RegisterEvent(this, &UIEditTroop::OnCreateRoomClick);
    events.RegisterEvent(this, &UIEditTroop::OnWaitStartBattle);
    events.RegisterEvent(this, &UIEditTroop::OnStartBattle);
}

void UIEditTroop::OnRefresh()
{
    // The slots are emptied before the list is built, because RefreshHeroList leaves out heroes
    // that still sit in a slot.
    for (const Ptr<UISelectedHeroItem>& slot : m_SelectedHeroItems) {
        slot->SetTroop(nullptr);
    }
    RefreshHeroList();
}

bool UIEditTroop::IsSelectedThis(const XCfg::BattleTroop& troop) const
{
    return std::ranges::any_of(m_SelectedHeroItems, [&](const auto& slot) { return slot->IsSelectedThis(troop); });
}

void UIEditTroop::RefreshHeroList()
{
    // The items are made anew each time, while the views are kept and reused by index, so item i
    // works on view i.
    m_HeroInfoItems.clear();
    size_t kept = 0;
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::BattleTroop>(), [&](const Ptr<XCfg::BattleTroop>& row) {
        if (IsSelectedThis(*row)) {
            // Returning from the lambda only skips this row; for_each goes on with the next. kept
            // does not move, so skipped rows leave no gap in the views.
            return;
        }
        // A clone is made only when the views run out: with 4 views and kept at 4, a fifth is
        // added under the template's parent.
        if (m_HeroInfoViews.size() <= kept) {
            const Ref<Node> clone = engine::Instantiate(V->GoHeroInfo, V->GoHeroInfo->Parent());
            clone->SetActive(true);
            m_HeroInfoViews.push_back(BindView<UIHeroInfoView>(clone));
        }
        const Ptr<UIHeroInfoItem> item = New<UIHeroInfoItem>(m_HeroInfoViews[kept]);
        m_HeroInfoItems.push_back(item);
        item->SetTroop(row);
        ++kept;
    });
    for (size_t i = kept; i < m_HeroInfoViews.size(); ++i) {
        m_HeroInfoViews[i]->Root->SetActive(false);
    }
}

void UIEditTroop::AddHeroToBattle(const Ptr<XCfg::BattleTroop>& troop)
{
    for (const Ptr<UISelectedHeroItem>& slot : m_SelectedHeroItems) {
        // The first empty slot wins: with slots 1 and 3 taken, the hero goes into slot 2. When
        // none is empty, the loop ends and the tip is shown, with slots and list unchanged.
        if (!slot->IsSelected()) {
            slot->SetTroop(troop);
            RefreshHeroList();
            return;
        }
    }
    Tip("没有空位了");
}

void UIEditTroop::ShowHeroDetail(const Ptr<XCfg::BattleTroop>& troop)
{
    const Ptr<UIHeroDetailData> data = New<UIHeroDetailData>();
    data->Troop = troop;
    QEL::UI::WndMgr::Show<UIHeroDetail>(data);
}

void UIEditTroop::OnReqRoomList()
{
    // Asks the server for rooms only when no slot is empty, so the room list comes after a full
    // choice of heroes.
    if (!std::ranges::all_of(m_SelectedHeroItems, [](const auto& slot) { return slot->IsSelected(); })) {
        Tip("必须选择3个英雄");
        return;
    }
    MessageMgr::Send(New<cspb::BattleRoomListReq>(), false);
}

// The ids follow the slots, so the first one belongs to SelectedHero1.
std::vector<int64_t> UIEditTroop::TroopList() const
{
    std::vector<int64_t> ids;
    for (const Ptr<UISelectedHeroItem>& slot : m_SelectedHeroItems) {
        ids.push_back(slot->GetTroopId());
    }
    return ids;
}

void UIEditTroop::OnSelectedHeroClick(const TEventSelectedHeroData& event)
{
    if (!event.Troop) {
        return;
    }
    for (const Ptr<UISelectedHeroItem>& slot : m_SelectedHeroItems) {
        if (slot->IsSelectedThis(*event.Troop)) {
            // The other heroes keep their slots; the gap is what AddHeroToBattle fills next. The
            // list is rebuilt afterwards because this hero no longer counts as selected.
            slot->SetTroop(nullptr);
            break;
        }
    }
    RefreshHeroList();
}

void UIEditTroop::OnHeroInfoClick(const TEventHeroData& event)
{
    if (!event.Troop) {
        return;
    }
    // The same event serves both gestures: a long press only shows the details, a plain click puts
    // the hero into a slot.
    if (event.IsLongPress) {
        ShowHeroDetail(event.Troop);
    } else {
        AddHeroToBattle(event.Troop);
    }
}

void UIEditTroop::OnTEventBattleRoomListNtf(const TEventBattleRoomListNtf& event)
{
    const Ptr<UIRoomListData> data = New<UIRoomListData>();
    data->Ntf = event.Ntf;
    QEL::UI::WndMgr::Show<UIRoomList>(data);
}

void UIEditTroop::OnJoinRoomClick(const TEventBattleJoinRoom& event)
{
    const Ptr<cspb::JoinBattleRoomReq> request = New<cspb::JoinBattleRoomReq>();
    request->roomID = event.RoomId;
    request->troopList = TroopList();
    MessageMgr::Send(request, false);
}

void UIEditTroop::OnCreateRoomClick(const TEventBattleCreateRoom& /*event*/)
{
    // Creating a room uses the same request as joining one; the difference is that roomID is not
    // set here.
    const Ptr<cspb::JoinBattleRoomReq> request = New<cspb::JoinBattleRoomReq>();
    request->troopList = TroopList();
    MessageMgr::Send(request, false);
}

void UIEditTroop::OnWaitStartBattle(const TEventWaitStartBattle& /*event*/)
{
    QEL::UI::WndMgr::Hide<UIRoomList>();
    QEL::UI::WndMgr::Show<UIRoomWait>();
}

void UIEditTroop::OnStartBattle(const TEventStartBattle& /*event*/)
{
    QEL::UI::WndMgr::Hide<UIRoomWait>();
    QEL::UI::WndMgr::Hide<UIRoomList>();
    QEL::UI::WndMgr::Hide<UIEditTroop>();
    QEL::UI::WndMgr::Show<UIBattle>();
}

void UIEditTroop::OnBack()
{
    QEL::UI::WndMgr::Hide<UIEditTroop>();
}

void UIEditTroop::OnDestroyed()
{
    // One call by owner drops the handlers added in OnRegisterEvents, before the lists they work
    // on are emptied.
    QEL::EventMgr::I().UnregisterEvent(this);
    m_SelectedHeroItems.clear();
    m_HeroInfoViews.clear();
    m_HeroInfoItems.clear();
}

} // namespace Q7::ScriptGame::Battle
