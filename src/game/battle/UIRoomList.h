#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace cspb {
class BattleRoomInfo;
class BattleRoomListNtf;
} // namespace cspb

namespace Q7::ScriptGame::Battle {

struct UIRoomListData : UIData
{
    Ptr<cspb::BattleRoomListNtf> Ntf;
};

struct UIRoomInfoView : UIView
{
    UIRoomInfoView() : UIView("Battle/RoomInfo") {}

    UIBind<Node> GoBtnJoin{this, "BtnJoin"};
    UIBind<QELText> TxtRoom{this, "TxtRoom"};
};

/// One room of the list: its owner, or both players when it is full, and a join button while it is open.
class UIRoomInfoItem final : public Object
{
public:
    explicit UIRoomInfoItem(const Ptr<UIRoomInfoView>& view) : m_View(view) {}

    void SetRoomInfo(const Ptr<cspb::BattleRoomInfo>& info);
    void RegisterEvents();
    void Refresh();
    void Hide();

private:
    void OnClickJoin();

    Ptr<UIRoomInfoView> m_View;
    Ptr<cspb::BattleRoomInfo> m_RoomInfo;
};

struct UIRoomListView : UIView
{
    UIRoomListView() : UIView("Battle/ui_room_list") {}

    UIBind<Node> GoRoomInfo{this, "Panel/Rooms/RoomInfo"};
    UIClick GoPanel{this, "Bg"};
    /// The cross in the panel's corner: the way out that does not ask for a tap beside the panel.
    UIClick GoBtnClose{this, "Panel/BtnClose"};
    UIClick GoBtnCreate{this, "Panel/BtnCreate"};
};

/// The open rooms, to join one or to create one's own. Main thread only.
class UIRoomList final : public UIWndOf<UIRoomListView, UIRoomListData>
{
public:
    UIRoomList();

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnDestroyed() override;

private:
    void OnCreateClick();
    void OnPanelClick();

    std::vector<Ptr<UIRoomInfoItem>> m_RoomInfoItems;
};

struct UIRoomWaitView : UIView
{
    UIRoomWaitView() : UIView("Battle/ui_room_wait") {}

    UIClick GoBtnExitRoom{this, "Panel/BtnExitRoom"};
};

/// The player's own room while it waits for a challenger; leaving it closes the room. Main thread only.
class UIRoomWait final : public UIWndOf<UIRoomWaitView>
{
public:
    UIRoomWait();

protected:
    void OnLoad() override;

private:
    void OnClickExitRoom();
};

} // namespace Q7::ScriptGame::Battle
