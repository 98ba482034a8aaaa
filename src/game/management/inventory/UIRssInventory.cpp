/*
 * Shows the resources marked with ResourceShow in two windows, one with the owned amounts and one
 * that splits them into safe and unsafe. Both start from ListedRss, so a change to its filter
 * affects both. UIRssInventory makes a container for each row and has to end these itself, while
 * UIRssInventoryDetail fills plain nodes through UIHelper::SetItemList. Amounts are read while
 * drawing and stay as they are until the next refresh.
 */
#include "game/management/inventory/UIRssInventory.h"

#include "config/tables/assets.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "engine/scene/Node.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/inventory/UIRssInventoryContainer.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame {

UIRssInventory::UIRssInventory()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

std::vector<Ptr<XCfg::Rss>> UIRssInventory::ListedRss()
{
    std::vector<Ptr<XCfg::Rss>> listed;
    std::ranges::for_each(ConfigUtil::GetAllRows<XCfg::Rss>(), [&](const Ptr<XCfg::Rss>& row) {
        if (row->ResourceShow) {
            listed.push_back(row);
        }
    });
    return listed;
}

void UIRssInventory::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIRssInventory::OnCloseClickSelf};
    V->OnBtnInfoClick = {this, [] { WndMgr::Show<UIRssInventoryDetail>(); }};
}

void UIRssInventory::OnRefresh()
{
    // An opening while the window is open draws the rows anew rather than adding to them.
    ClearRows();
    for (const Ptr<XCfg::Rss>& row : ListedRss()) {
        // A row that could not be made is left out and the others still appear. m_RssList
        // therefore holds no null entries, which the loops in ClearRows and OnDestroyed count on.
        if (const Ptr<UIRssInventoryContainer> container = UIRssInventoryContainer::Create(V->Content, row->Id)) {
            container->SetRssInfo();
            m_RssList.push_back(container);
        }
    }
}

void UIRssInventory::ClearRows()
{
    for (const Ptr<UIRssInventoryContainer>& row : m_RssList) {
        // The root is fetched before the container is ended, so the node can still be destroyed
        // afterwards, whatever that call does to the container.
        const Ref<Node> root = row->Root();
        row->OnContainerDestroy();
        if (root) {
            engine::Destroy(root);
        }
    }
    m_RssList.clear();
}

void UIRssInventory::OnDestroyed()
{
    // The row nodes were created under the window's own Content, so unlike ClearRows this ends
    // only the containers.
    for (const Ptr<UIRssInventoryContainer>& row : m_RssList) {
        row->OnContainerDestroy();
    }
    m_RssList.clear();
    if (V) {
        V->OnCloseBtnClick = {};
        V->OnBtnInfoClick = {};
    }
}

UIRssInventoryDetail::UIRssInventoryDetail()
{
    m_WndType = WndType::PopUp;
    m_CacheType = UICacheType::NoCache;
}

void UIRssInventoryDetail::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIRssInventoryDetail::OnCloseClickSelf};
}

void UIRssInventoryDetail::OnRefresh()
{
    // GoItem is the template, and the lambda fills one item from one resource row. m_Items belongs
    // to the window, so the list of nodes lasts from one refresh to the next.
    UIHelper::SetItemList(UIRssInventory::ListedRss(), V->GoItem, m_Items,
                          [](const Ref<Node>& item, const Ptr<XCfg::Rss>& row) {
                              const std::int64_t owned = PlayerAssetMgr::I().GetPlayerRssNum(row->Id);
                              UIHelper::SetImage(UIHelper::GetComponent<QELImage>(item, "Image"),
                                                 ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon));
                              // All that the player owns is safe for now.
                              UIHelper::SetText(item, "TextSafe", Common::FormatNumberThousands(owned));
                              UIHelper::SetText(item, "TextUnsafe", Common::FormatNumberThousands(0));
                          });
}

} // namespace Q7::ScriptGame
