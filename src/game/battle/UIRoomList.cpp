/*
 * Lists the battle rooms, lets the player join or create one, and runs the window of the player's
 * own waiting room. Each refresh walks the notification's rooms and refills rows cloned from a
 * hidden template, adding rows only when the list outgrows them. Joining and creating go out as
 * events for other code to act on, while quitting sends a network message directly.
 */
#include "game/battle/UIRoomList.h"

#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "game/battle/BattleEvents.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/battle.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::Battle {

void UIRoomInfoItem::SetRoomInfo(const Ptr<cspb::BattleRoomInfo>& info)
{
    m_RoomInfo = info;
    RegisterEvents();
    Refresh();
}

void UIRoomInfoItem::RegisterEvents()
{
    UIWnd::AddListener(EventTriggerType::Click, m_View->GoBtnJoin, {this, &UIRoomInfoItem::OnClickJoin}, true);
}

void UIRoomInfoItem::Refresh()
{
    // Needed for a fresh clone of the inactive template as well as for a reused row that Hide
    // switched off.
    m_View->Root->SetActive(true);
    // A zero id marks an empty seat. Owner 5 with challenger 0 reads player5 and keeps the join
    // button; challenger 9 makes it player5 VS player9 without the button.
    const bool isFull = m_RoomInfo->ownerID != 0 && m_RoomInfo->challengerID != 0;
    m_View->GoBtnJoin->SetActive(!isFull);
    m_View->TxtRoom->SetText(isFull ? Format("player{0} VS player{1}", m_RoomInfo->ownerID, m_RoomInfo->challengerID)
                                    : Format("player{0}", m_RoomInfo->ownerID));
}

void UIRoomInfoItem::Hide()
{
    m_View->Root->SetActive(false);
}

void UIRoomInfoItem::OnClickJoin()
{
    QEL::UI::WndMgr::Hide<UIRoomList>();
    QEL::EventMgr::I().FireEvent(this, TEventBattleJoinRoom{.RoomId = m_RoomInfo->ownerID});
}

UIRoomList::UIRoomList()
{
    m_WndType = WndType::PopUp;
}

void UIRoomList::OnLoad()
{
    V->GoPanel = {this, &UIRoomList::OnPanelClick};
    V->GoBtnClose = {this, &UIRoomList::OnPanelClick};
    V->GoBtnCreate = {this, &UIRoomList::OnCreateClick};
    V->GoRoomInfo->SetActive(false);
}

void UIRoomList::OnRefresh()
{
    const Ptr<UIRoomListData> data = GetData();
    size_t shown = 0;
    if (data && data->Ntf) {
        for (const Ptr<cspb::BattleRoomInfo>& room : data->Ntf->roomList) {
            if (!room) {
                continue;
            }
            // The count covers placed rooms only, so a null entry takes no row, and rows from
            // earlier refreshes are used up before a new one is cloned.
            if (m_RoomInfoItems.size() <= shown) {
                const Ref<Node> row = engine::Instantiate(V->GoRoomInfo, V->GoRoomInfo->Parent());
                m_RoomInfoItems.push_back(New<UIRoomInfoItem>(BindView<UIRoomInfoView>(row)));
            }
            m_RoomInfoItems[shown++]->SetRoomInfo(room);
        }
    }
    // The rooms of an earlier, longer list are gone.
    for (size_t i = shown; i < m_RoomInfoItems.size(); ++i) {
        m_RoomInfoItems[i]->Hide();
    }
}

void UIRoomList::OnCreateClick()
{
    QEL::EventMgr::I().FireEvent(this, TEventBattleCreateRoom{});
}

void UIRoomList::OnPanelClick()
{
    QEL::UI::WndMgr::Hide<UIRoomList>();
}

void UIRoomList::OnDestroyed()
{
    m_RoomInfoItems.clear();
}

UIRoomWait::UIRoomWait()
{
    m_WndType = WndType::PopUp;
}

void UIRoomWait::OnLoad()
{
    V->GoBtnExitRoom = {this, &UIRoomWait::OnClickExitRoom};
}

void UIRoomWait::OnClickExitRoom()
{
    // The window closes without waiting for an answer to the quit request.
    QEL::UI::WndMgr::Hide<UIRoomWait>();
    MessageMgr::Send(New<cspb::BattleQuitReq>(), false);
}

} // namespace Q7::ScriptGame::Battle
