/*
 * Shows one favour in a pop-up and sends the player's answer. A refresh takes the favour from the
 * window's data and fills three parts from it in turn: the asker and the text, the reward cells,
 * and the cells for what a delivery costs. Names, icons and costs come from config rows looked up
 * by the ids in the favour, and a missing row leaves out just its own part. Both answers read the
 * window's data afresh; turning the favour down closes the window at once, while taking it on
 * closes it from the manager's callback.
 */
#include "game/management/msgboard/MsgDelegationDetail.h"

#include "base/text/Format.h"
#include "config/store/RowOrNone.h"
#include "config/tables/assets.h"
#include "config/tables/story.h"
#include "config/tables/workers.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/text/NumberFormat.h"
#include "engine/scene/Node.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/kit/helpers/UIHelperEx.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/i18n/I18nUtils.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

#include <vector>

namespace Q7::ScriptGame {
MsgDelegationDetail::MsgDelegationDetail()
{
    m_WndType = WndType::PopUp;
}

void MsgDelegationDetail::OnLoad()
{
    V->OnRejectBtnClick = {this, &MsgDelegationDetail::Reject};
    V->OnAcceptBtnClick = {this, &MsgDelegationDetail::Accept};
    V->OnCloseBtnClick = {this, &MsgDelegationDetail::OnCloseClickSelf};
}

void MsgDelegationDetail::OnRefresh()
{
    const Ptr<DelegationDetailData> data = GetData();
    // Without a favour nothing is touched, so the window keeps what it showed before.
    if (!data || !data->workerDelegateInfo) {
        return;
    }
    const cspb::WorkerDelegateInfo& delegation = *data->workerDelegateInfo;
    FillHead(delegation);
    FillRewards(delegation);
    FillNeeds(delegation);
}

void MsgDelegationDetail::FillHead(const cspb::WorkerDelegateInfo& delegation)
{
    if (const Ptr<cspb::WorkerCfgInfo>& asker = delegation.workerCfgInfo) {
        // The config row gives only the quality. Icon and name use ids that come with the favour,
        // so they are set even when the row is missing.
        if (const Ptr<XCfg::Worker> worker = Cfg::RowOrNone<XCfg::Worker>(asker->cfgID)) {
            UIHelperEx::SetQuality(V->Quality, worker->Quality, true, false);
        }
        UIHelperEx::SetWorkIcon(V->HeadIcon, asker->imageCfgID);
        UIHelperEx::SetWorkName(V->WorkerName, asker->nameCfgID);
    }
    const Ptr<XCfg::WorkerDelegate> task =
        delegation.quest ? Cfg::RowOrNone<XCfg::WorkerDelegate>(delegation.quest->cfgID) : nullptr;
    // With no quest or no row the text is emptied, or an earlier favour's text would stay after a
    // refresh.
    V->Desc->SetText(task ? I18nUtils::ToLocalization(task->Desc, task) : std::string());
}

void MsgDelegationDetail::FillRewards(const cspb::WorkerDelegateInfo& delegation)
{
    for (int i = 0; i < kRewardCells; ++i) {
        const Ref<Node> cell = UIHelper::GetChild(V->GoRewards, Format("C_Item{0}", i));
        if (!cell) {
            continue;
        }
        // Cells past the last reward are hidden: with two rewards C_Item0 and C_Item1 show,
        // C_Item2 and C_Item3 do not. A fifth reward would have no cell and is not shown.
        const bool shown = i < static_cast<int>(delegation.successRewards.size());
        cell->SetActive(shown);
        if (shown) {
            if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
                item->SetItem(delegation.successRewards[i]->id, delegation.successRewards[i]->val);
            }
        }
    }
}

std::string MsgDelegationDetail::NeedCountText(std::int64_t assetId, std::int64_t needed)
{
    const Ptr<cspb::Asset> owned = PlayerAssetMgr::I().GetPlayerAsset(assetId);
    if (!owned) {
        return {};
    }
    const std::string have = Common::FormatNumberThousands(owned->val);
    const std::string need = Common::FormatNumberThousands(needed);
    // Compares the raw amounts, not the formatted texts. Owning 5 of 8 colours the 5, while owning
    // 8 of 8 is enough and stays plain.
    if (owned->val < needed) {
        return "<color=#cd2701>" + have + "</color>/" + need;
    }
    return have + "/" + need;
}

void MsgDelegationDetail::FillNeeds(const cspb::WorkerDelegateInfo& delegation)
{
    const Ptr<XCfg::WorkerDelegate> row = Cfg::RowOrNone<XCfg::WorkerDelegate>(delegation.cfgID);
    // Only a delivery has costs to list; for other types, or an unknown row, the whole section
    // goes.
    if (!row || row->Typ != XCfg::WorkerDelegateType::I().Delivery()) {
        V->GoNeeds->SetActive(false);
        return;
    }
    // An earlier refresh may have hidden the section, so it has to be switched on again.
    V->GoNeeds->SetActive(true);
    std::vector<XCfg::AssetCost> needs;
    // For a delivery the arguments are ids of Delivery rows. Their costs are joined in order and
    // equal assets are not summed: rows with 2 and 3 costs fill cells 0 to 4 and leave cell 5
    // hidden.
    for (const std::int64_t deliveryId : row->FilterArgs) {
        if (const Ptr<XCfg::Delivery> delivery = Cfg::RowOrNone<XCfg::Delivery>(deliveryId)) {
            needs.insert(needs.end(), delivery->Cost.begin(), delivery->Cost.end());
        }
    }
    for (int i = 0; i < kNeedCells; ++i) {
        const Ref<Node> cell = UIHelper::GetChild(V->GoNeeds, Format("NeedsItem{0}", i));
        if (!cell) {
            continue;
        }
        const bool shown = i < static_cast<int>(needs.size());
        cell->SetActive(shown);
        if (!shown) {
            continue;
        }
        const XCfg::AssetCost& need = needs[i];
        // An asset without a config row keeps the cell's former icon, but its count is still
        // written below.
        if (const Ptr<XCfg::Asset> asset = ConfigUtil::GetAssetConfig(need.Id).first) {
            UIHelper::SetImage(UIHelper::GetComponent<QELImage>(cell, "needsIcon"),
                               ToDisplayKeyAssetPath(asset->Displaykey, DisplayKeyType::Icon));
        }
        UIHelper::SetText(cell, "needsCount", NeedCountText(need.Id, need.Val));
    }
}

void MsgDelegationDetail::Reject()
{
    const Ptr<DelegationDetailData> data = GetData();
    if (data && data->workerDelegateInfo) {
        cspb::RefuseWorkerDelegateReq request;
        request.id = data->workerDelegateInfo->id;
        MessageMgr::Send(request);
    }
    // Closes without waiting for an answer from the server, and also when there was no favour to
    // refuse.
    OnCloseClickSelf();
}

void MsgDelegationDetail::Accept()
{
    const Ptr<DelegationDetailData> data = GetData();
    if (!data || !data->workerDelegateInfo) {
        return;
    }
    // The window stays open until the callback runs. The callback ignores its flag, so the window
    // closes whichever result it reports.
    MsgBoard::MsgBoardMgr::I().AcceptWorkerDelegate(data->workerDelegateInfo->id,
                                                    {this, [](bool) { WndMgr::Hide<MsgDelegationDetail>(); }}, false);
}

} // namespace Q7::ScriptGame
