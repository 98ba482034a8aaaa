/*
 * Makes a row of the resource inventory and fills it with an icon and the owned amount. Create
 * builds the container under the parent, stores the resource id and enables the row; SetRssInfo
 * must follow, as it is what reads that id and draws.
 */
#include "game/management/inventory/UIRssInventoryContainer.h"

#include "config/tables/assets.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "ui/UIHelper.h"

#include <exception>

namespace Q7::ScriptGame {

Ptr<UIRssInventoryContainer> UIRssInventoryContainer::Create(const Ref<Node>& parent, std::int64_t rssId)
{
    Ptr<UIRssInventoryContainer> row;
    try {
        row = CreatContainer<UIRssInventoryContainer>(parent);
    } catch (const std::exception&) {
        D::Error("Create UIRssInventoryContainer failed");
        D::Exception("UIRssInventoryContainer.Create");
        // Returning null instead of passing the exception on lets the caller skip this row and
        // continue with the next.
        return nullptr;
    }
    row->m_RssID = rssId;
    row->SetEnable(true);
    return row;
}

void UIRssInventoryContainer::OnLoad(const Ptr<UIData>& /*data*/)
{
    // Neither has anything to do yet.
    V->OnBtnAddClick = {this, [] {}};
    V->OnBtnAlertClick = {this, [] {}};
}

void UIRssInventoryContainer::OnDestroyed()
{
    if (V) {
        V->OnBtnAddClick = {};
        V->OnBtnAlertClick = {};
    }
}

void UIRssInventoryContainer::SetRssInfo()
{
    XCfg::Rss::Container& table = XCfg::Rss::I();
    // An id that is not in the table leaves the icon and the count untouched.
    if (!V || !table.Contains(m_RssID)) {
        return;
    }
    const Ptr<XCfg::Rss> row = table.Get(m_RssID);
    UIHelper::SetImage(V->Icon, ToDisplayKeyAssetPath(row->Displaykey, DisplayKeyType::Icon), true);
    V->Count->SetText(Common::FormatNumberThousands(PlayerAssetMgr::I().GetPlayerRssNum(m_RssID)));
}

} // namespace Q7::ScriptGame
