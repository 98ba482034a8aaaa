/*
 * Fills a popup with what happened to workers and resources while the player was away. The report
 * comes in with the window's data, and OnRefresh draws all of it in one pass: the time settled,
 * the worker changes and then the resource changes. The two buttons both just close the window.
 */
#include "game/workers/ui/UIWorkerOfflineReport.h"

#include "base/text/Format.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/time/DurationFormat.h"
#include "engine/scene/Node.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame {

UIWorkerOfflineReport::UIWorkerOfflineReport()
{
    m_WndType = WndType::PopUp;
}

void UIWorkerOfflineReport::OnLoad()
{
    V->OnCloseBtnClick = {this, &UIWorkerOfflineReport::Close};
    V->OnBtnConfirmClick = {this, &UIWorkerOfflineReport::Close};
}

void UIWorkerOfflineReport::Close()
{
    UI::WndMgr::Hide(Name);
}

std::string UIWorkerOfflineReport::AssetNumText(std::int64_t value)
{
    // A negative number brings its own minus, so only the other case adds a sign: 5 gives +5, -3
    // gives -3, and 0 counts as a gain, a green +0.
    return value >= 0 ? UIHelper::ColorText(Format("{0}{1}", "+", value), AssetNumColorGreen)
                      : UIHelper::ColorText(Format("{0}", value), AssetNumColorRed);
}

void UIWorkerOfflineReport::OnRefresh()
{
    const Ptr<UIWorkerOfflineReportData> data = GetData();
    // Without a report nothing is drawn and the labels keep what they had.
    if (!data || !data->OfflineData) {
        return;
    }
    const cspb::WorkerOfflineSettleNtf& report = *data->OfflineData;
    const auto most = static_cast<float>(XCfg::ConstCity::I().WorkerOfflineMaxSettleTime());
    // Both times must be in the same unit, milliseconds as the label below shows. 3600000 of
    // 28800000 fills the bar to 0.125, and anything above the maximum stops at 1. A maximum of 0
    // or less shows a full bar and avoids the division.
    V->TimeProgress->SetValue(most > 0 ? std::clamp(static_cast<float>(report.settleTime) / most, 0.0F, 1.0F) : 1.0F);
    V->LabTime->SetText(SCommon::Seconds2HMS(report.settleTime / 1000));

    // The empty notice appears only when all three counts are 0; otherwise each row is shown for
    // its own positive count.
    V->LabWorkerEmpty->SetActive(report.recoverCnt == 0 && report.diseaseCnt == 0 && report.leaveCnt == 0);
    V->GoRecover->SetActive(report.recoverCnt > 0);
    V->GoSick->SetActive(report.diseaseCnt > 0);
    V->GoLeave->SetActive(report.leaveCnt > 0);
    V->LabRecoverNum->SetText(Format("{0}", report.recoverCnt));
    V->LabSickNum->SetText(Format("{0}", report.diseaseCnt));
    V->LabLeaveNum->SetText(Format("{0}", report.leaveCnt));

    V->LabResEmpty->SetActive(report.assets.empty());
    UIHelper::SetItemList(report.assets, V->GoAssetItem, m_Assets,
                          [](const Ref<Node>& row, const Ptr<cspb::IDVal>& asset) {
                              if (const Ref<Node> cell = row->Find("C_Item")) {
                                  if (const Ref<UIItemComponent> item = cell->GetComponent<UIItemComponent>()) {
                                      // The amount is not given to the item cell, which gets 0;
                                      // the signed change goes into LabNum instead.
                                      item->SetItem(asset->id, 0);
                                  }
                              }
                              UIHelper::SetText(row, "LabNum", AssetNumText(asset->val));
                          });
}

} // namespace Q7::ScriptGame
