/*
 * Declares the troop-choosing window and its small view. The slots in m_SelectedHeroItems are the
 * source of truth: the hero list is derived from them, and so are the ids sent to the server. A
 * change to a slot must therefore be followed by RefreshHeroList, as AddHeroToBattle and the slot
 * click do.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace XCfg {
struct BattleTroop;
}

namespace Q7::ScriptGame::Battle {

class UIHeroInfoItem;
class UISelectedHeroItem;
struct UIHeroInfoView;
struct TEventBattleCreateRoom;
struct TEventBattleJoinRoom;
struct TEventBattleRoomListNtf;
struct TEventHeroData;
struct TEventSelectedHeroData;
struct TEventStartBattle;
struct TEventWaitStartBattle;

struct UIEditTroopView : UIView
{
    UIEditTroopView() : UIView("Battle/ui_edit_troop") {}

    // Used as the template for the list's rows, not as a row itself.
    UIBind<Node> GoHeroInfo{this, "HeroList/Viewport/Content/HeroInfo"};
    UIClick GoBtnBack{this, "BtnBack"};
    UIClick GoBtnStart{this, "BtnStart"};
};

/// The card battle's entry: the player picks three heroes, asks for the rooms, and creates or joins one. It carries
/// the room's events to the other windows, up to the battle screen. Main thread only.
class UIEditTroop final : public UIWndOf<UIEditTroopView>
{
public:
    UIEditTroop();

    void RefreshHeroList();
    bool IsSelectedThis(const XCfg::BattleTroop& troop) const;
    void AddHeroToBattle(const Ptr<XCfg::BattleTroop>& troop);
    // Static because it needs nothing from the window; the troop travels in the detail window's
    // data.
    static void ShowHeroDetail(const Ptr<XCfg::BattleTroop>& troop);
    void OnReqRoomList();

    const std::vector<Ptr<UISelectedHeroItem>>& SelectedHeroes() const { return m_SelectedHeroItems; }
    // RefreshHeroList empties and refills this vector, so iterators and references to its elements
    // do not outlast a refresh.
    const std::vector<Ptr<UIHeroInfoItem>>& HeroItems() const { return m_HeroInfoItems; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnRegisterEvents() override;
    void OnDestroyed() override;

private:
    std::vector<int64_t> TroopList() const;
    void OnSelectedHeroClick(const TEventSelectedHeroData& event);
    void OnHeroInfoClick(const TEventHeroData& event);
    void OnTEventBattleRoomListNtf(const TEventBattleRoomListNtf& event);
    void OnJoinRoomClick(const TEventBattleJoinRoom& event);
    void OnCreateRoomClick(const TEventBattleCreateRoom& event);
    void OnWaitStartBattle(const TEventWaitStartBattle& event);
    void OnStartBattle(const TEventStartBattle& event);
    void OnBack();

    std::vector<Ptr<UISelectedHeroItem>> m_SelectedHeroItems;
    // Kept across refreshes and grown on demand, so it can be longer than m_HeroInfoItems, which
    // holds one item for each hero not in a slot.
    std::vector<Ptr<UIHeroInfoView>> m_HeroInfoViews;
    std::vector<Ptr<UIHeroInfoItem>> m_HeroInfoItems;
};

} // namespace Q7::ScriptGame::Battle
