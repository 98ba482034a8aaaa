/*
 * Pairs a data holder and a view with the window that reports on a WorkerOfflineSettleNtf. The
 * message travels inside UIWorkerOfflineReportData, the view ties its members to nodes by their
 * path in the prefab, and the UIWndOf base joins both types to the window class.
 */
#pragma once

#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
// A forward declaration is enough, because this header holds the message only through Ptr; code
// that reads its fields needs the full protocol type.
class WorkerOfflineSettleNtf;
} // namespace cspb

namespace Q7::ScriptGame {

struct UIWorkerOfflineReportData : UIData
{
    Ptr<cspb::WorkerOfflineSettleNtf> OfflineData;
};

struct UIWorkerOfflineReportView : UIView
{
    UIWorkerOfflineReportView() : UIView("Worker/Prefab/UIWorkerOfflineReport") {}

    UIBind<QELSlider> TimeProgress{this, "TimeProgress"};
    UIBind<QELText> LabTime{this, "LabTime"};
    UIBind<Node> LabWorkerEmpty{this, "Workers/LabWorkerEmpty"};
    UIBind<Node> GoRecover{this, "Workers/Recover"};
    UIBind<Node> GoSick{this, "Workers/Sick"};
    UIBind<Node> GoLeave{this, "Workers/Leave"};
    UIBind<QELText> LabRecoverNum{this, "Recover/LabRecoverNum"};
    UIBind<QELText> LabSickNum{this, "Sick/LabSickNum"};
    UIBind<QELText> LabLeaveNum{this, "Leave/LabLeaveNum"};
    UIBind<Node> LabResEmpty{this, "Assets/LabResEmpty"};
    UIBind<Node> GoAssetItem{this, "Assets/List/AssetItem", false};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
    UIClick OnBtnConfirmClick{this, "SureBtn"};
};

/// What happened while the player was away: the time, the workers who fell sick, recovered or left, and the
/// resources gained or lost.
class UIWorkerOfflineReport final : public UIWndOf<UIWorkerOfflineReportView, UIWorkerOfflineReportData>
{
public:
    // Six hex digits for red, green and blue without a leading #: 3DFF78 is 61, 255, 120.
    static constexpr const char* AssetNumColorGreen = "3DFF78";
    static constexpr const char* AssetNumColorRed = "FF6F3D";

    UIWorkerOfflineReport();

    /// "+30" in green, "-30" in red.
    static std::string AssetNumText(std::int64_t value);

protected:
    void OnLoad() override;
    void OnRefresh() override;

private:
    void Close();

    std::vector<Ref<Node>> m_Assets;
};

} // namespace Q7::ScriptGame
