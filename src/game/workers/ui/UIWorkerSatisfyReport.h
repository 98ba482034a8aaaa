#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/window/UIWnd.h"

#include <vector>

namespace cspb {
class WorkerDailyLastReportNtf;
} // namespace cspb

namespace Q7::ScriptGame {

class UISatisfactionRecord;

struct UIWorkerSatisfyReportData : UIData
{
    Ptr<cspb::WorkerDailyLastReportNtf> Report;
};

struct UIWorkerSatisfyReportView : UIView
{
    UIWorkerSatisfyReportView() : UIView("Worker/Prefab/UIWorkerSatisfyReport") {}

    UIBind<Node> GoRecord{this, "Record"};
    UIBind<Node> GoRewardItem{this, "Rewards/Item", false};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
    UIClick OnBtnConfirmClick{this, "SureBtn"};
};

/// The report of the last day: its chart and its rewards. Hiding it tells the server that it was read.
class UIWorkerSatisfyReport final : public UIWndOf<UIWorkerSatisfyReportView, UIWorkerSatisfyReportData>
{
public:
    UIWorkerSatisfyReport();

    const Ptr<UISatisfactionRecord>& Record() const { return m_Record; }

protected:
    void OnLoad() override;
    void OnRefresh() override;
    void OnHidden() override;

private:
    void Close();

    Ptr<UISatisfactionRecord> m_Record;
    std::vector<Ref<Node>> m_Rewards;
};

} // namespace Q7::ScriptGame
