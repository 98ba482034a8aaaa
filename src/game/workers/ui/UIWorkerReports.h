#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/controls/QELSlider.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/UIWnd.h"

#include <cstdint>
#include <vector>

namespace cspb {
class DissatisfactionHistory;
class WorkerDailyLastReportNtf;
class WorkerOfflineSettleNtf;
} // namespace cspb

namespace engine {
class RectTransform;
} // namespace engine

namespace Q7::ScriptGame {

class ImgLine;

/// A chart of points in grid units, joined by lines, with a marker at the best value. Its parts are set on the
/// template. Main thread only.
class UIRecordComponent final : public Component
{
public:
    static void RegisterType();

    /// Points with x from 0 to about 1 and y from 0 to 1.
    void Setup(std::vector<Vector2> points);
    Vector2 GridSize() const { return {CellCountX * CellSize, CellCountY * CellSize}; }
    /// The point with the highest y; none without points.
    std::optional<Vector2> BestPoint() const { return m_HasBest ? std::optional(m_BestPoint) : std::nullopt; }
    const std::vector<Ref<Node>>& Points() const { return m_Points; }
    const std::vector<Ref<Node>>& Lines() const { return m_Lines; }

    Ref<ImgLine> Line;
    Ref<engine::RectTransform> BestLine;
    Ref<Node> Point;
    float CellSize = 50;
    float CellCountX = 10;
    float CellCountY = 6;

protected:
    void OnDestroy() override;

private:
    std::vector<Ref<Node>> m_Points;
    std::vector<Ref<Node>> m_Lines;
    std::vector<Vector2> m_PointData;
    Vector2 m_BestPoint;
    bool m_HasBest = false;
};

struct UISatisfactionRecordView : UIView
{
    UIBind<Node> GoEmotionItem{this, "Scale/EmotionItem", false};
    UIBind<UIRecordComponent> RecordComp{this, "Chart"};
    UIBind<QELText> LabBest{this, "Chart/LabBest"};
    UIBind<QELText> LabBestCurrent{this, "LabBestCurrent"};
};

/// The satisfaction of one day: the levels beside a chart of the history, and the best value reached.
class UISatisfactionRecord final : public Object
{
public:
    static constexpr Vector2 LabBestOffset{4.6F, 30};
    static constexpr const char* BestSatisfactionColor = "45FD71";

    /// Grid points of the records from the day start on, sorted by time; the best satisfaction, -1 without any.
    static std::vector<Vector2> GenRecordPointData(std::vector<Ptr<cspb::DissatisfactionHistory>>& history,
                                                   std::int64_t dayTs, std::int32_t& best);

    explicit UISatisfactionRecord(const Ref<Node>& root);

    /// Sorts `history` by time, in place.
    void Refresh(std::vector<Ptr<cspb::DissatisfactionHistory>>& history, std::int64_t dayTs, bool isReport);
    const Ptr<UISatisfactionRecordView>& View() const { return m_View; }

private:
    Ptr<UISatisfactionRecordView> m_View;
    Ref<UIRecordComponent> m_RecordComponent;
    std::vector<Ref<Node>> m_EmotionComponents;
    std::int64_t m_DayTs = 0;
};

struct UIWorkerSatisfyReportData : UIData
{
    Ptr<cspb::WorkerDailyLastReportNtf> Report;
};

struct UIWorkerOfflineReportData : UIData
{
    Ptr<cspb::WorkerOfflineSettleNtf> OfflineData;
};

struct UIWorkerSatisfyReportView : UIView
{
    UIWorkerSatisfyReportView() : UIView("Worker/Prefab/UIWorkerSatisfyReport") {}

    UIBind<Node> GoRecord{this, "Record"};
    UIBind<Node> GoRewardItem{this, "Rewards/Item", false};
    UIClick OnCloseBtnClick{this, "titleBg/CloseBtn"};
    UIClick OnSureBtnClick{this, "SureBtn"};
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
    UIClick OnSureBtnClick{this, "SureBtn"};
};

/// What happened while the player was away: the time, the workers who fell sick, recovered or left, and the
/// resources gained or lost.
class UIWorkerOfflineReport final : public UIWndOf<UIWorkerOfflineReportView, UIWorkerOfflineReportData>
{
public:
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
