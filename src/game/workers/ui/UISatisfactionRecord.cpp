/*
 * Draws one day's satisfaction history as points joined by lines, with a marker at the best value,
 * and fills the labels around it. Refresh places the level marks, has GenRecordPointData turn the
 * raw records into points scaled to the chart, and gives these to UIRecordComponent::Setup. The
 * best point is read back from the chart to place its label, so Setup has to run first. Point and
 * line nodes are cloned when needed and then reused, with spare ones hidden.
 */
#include "game/workers/ui/UISatisfactionRecord.h"

#include "base/text/Format.h"
#include "config/tables/constants.h"
#include "config/tables/workers.h"
#include "core/localization/LocalizationMgr.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/time/TimeUtil.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/worker/CityWorkerModel.h"
#include "game/workers/WorkerUtil.h"
#include "game/workers/ui/ImgLine.h"
#include "game/workers/ui/SatisfactionDisplay.h"
#include "protocol/messages/city.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"

#include <algorithm>
#include <cmath>

namespace Q7::ScriptGame {
namespace {

// Moves only the height and keeps the node's x. A null node, or one without a RectTransform, is
// left alone.
void SetAnchoredY(const Ref<Node>& node, float y)
{
    if (const Ref<RectTransform> rect = node ? node->GetComponent<RectTransform>() : Ref<RectTransform>()) {
        rect->SetAnchoredPosition(Vector2(rect->AnchoredPosition().x, y));
    }
}

void SetAnchored(const Ref<Node>& node, Vector2 position)
{
    if (const Ref<RectTransform> rect = node ? node->GetComponent<RectTransform>() : Ref<RectTransform>()) {
        rect->SetAnchoredPosition(position);
    }
}

/// The place of a label whose lower left corner would stand at `at`, moved as little as it takes to keep the whole
/// label on the chart: a best value at the day's end or near the top put it past the chart's edge onto the frame.
Vector2 InsideChart(const Ref<Node>& label, Vector2 at, Vector2 chart)
{
    const Ref<RectTransform> rect = label ? label->GetComponent<RectTransform>() : Ref<RectTransform>();
    if (!rect) {
        return at;
    }
    const Vector2 size = rect->Size();
    // The pivot decides how far the label reaches to each side. For pivot (0, 0), size (100, 30)
    // and a chart of (400, 200) the allowed range is (0, 0) to (300, 170), so a label wanted at
    // (380, 190) lands on (300, 170).
    const Vector2 lowest = Vector2::Scale(rect->Pivot(), size);
    const Vector2 highest = chart - Vector2::Scale(Vector2(1, 1) - rect->Pivot(), size);
    // A label larger than the chart would put the upper limit below the lower one, which
    // std::clamp doesn't allow; the inner max makes both equal then.
    return {std::clamp(at.x, lowest.x, std::max(lowest.x, highest.x)),
            std::clamp(at.y, lowest.y, std::max(lowest.y, highest.y))};
}

Ref<Node> Provide(std::vector<Ref<Node>>& nodes, std::size_t index, const Ref<Node>& original)
{
    // Grows the pool up to `index` and never shrinks it, so a later call with the same index
    // returns the same node.
    while (nodes.size() <= index) {
        nodes.push_back(UIHelper::Clone(original));
    }
    return nodes[index];
}

} // namespace

// ---- The chart

void UIRecordComponent::RegisterType()
{
    Reflect<UIRecordComponent, Component>("UIRecordComponent")
        .Field("Line", &UIRecordComponent::Line)
        .Field("BestLine", &UIRecordComponent::BestLine)
        .Field("Point", &UIRecordComponent::Point)
        .Field("CellSize", &UIRecordComponent::CellSize)
        .Field("CellCountX", &UIRecordComponent::CellCountX)
        .Field("CellCountY", &UIRecordComponent::CellCountY);
}

void UIRecordComponent::Setup(std::vector<Vector2> points)
{
    m_HasBest = false;
    // Starts below any finite value, so the first point becomes the best even at height 0.
    m_BestPoint = Vector2(-INFINITY, -INFINITY);
    m_PointData = std::move(points);
    // Lines join neighbours in the list, so the points have to run from left to right; points with
    // equal x keep their given order.
    std::ranges::stable_sort(m_PointData, [](Vector2 a, Vector2 b) { return a.x < b.x; });
    const Vector2 grid = GridSize();
    // The originals serve only as templates for cloning and stay hidden; each clone in use is
    // switched on separately.
    if (Point) {
        Point->SetActive(false);
    }
    if (Line) {
        Line->GetNode()->SetActive(false);
    }
    for (std::size_t i = 0; i < m_PointData.size(); ++i) {
        const Vector2 value = m_PointData[i];
        if (Point) {
            const Ref<Node> point = Provide(m_Points, i, Point);
            SetAnchored(point, Vector2(value.x * grid.x, value.y * grid.y));
            point->SetActive(true);
        }
        // The strict comparison keeps the earliest of several equal best values.
        if (value.y > m_BestPoint.y) {
            m_BestPoint = value;
            m_HasBest = true;
        }
    }
    // Hides nodes left from a longer record: after 8 points, a day with 5 switches off nodes 5 to
    // 7.
    for (std::size_t i = m_PointData.size(); i < m_Points.size(); ++i) {
        m_Points[i]->SetActive(false);
    }
    // One line fewer than points, so 4 points give 3 lines. The test also keeps an empty list from
    // wrapping below zero in the unsigned subtraction.
    const std::size_t lines = m_PointData.size() > 1 ? m_PointData.size() - 1 : 0;
    // Needs the point template too, because the ends of each line are read from the point nodes
    // placed above.
    for (std::size_t i = 0; i < lines && Line && Point; ++i) {
        const Ref<Node> line = Provide(m_Lines, i, Line->GetNode());
        line->SetActive(true);
        line->GetComponent<ImgLine>()->Draw(m_Points[i]->Position(), m_Points[i + 1]->Position());
    }
    for (std::size_t i = lines; i < m_Lines.size(); ++i) {
        m_Lines[i]->SetActive(false);
    }
    if (BestLine) {
        // Without a point there is no best value to mark.
        BestLine->GetNode()->SetActive(m_HasBest);
        if (m_HasBest) {
            BestLine->SetAnchoredPosition(Vector2(BestLine->AnchoredPosition().x, m_BestPoint.y * grid.y));
        }
    }
}

void UIRecordComponent::OnDestroy()
{
    m_Points.clear();
    m_Lines.clear();
    m_PointData.clear();
}

// ---- The day's record

std::vector<Vector2> UISatisfactionRecord::GenRecordPointData(std::vector<Ptr<cspb::DissatisfactionHistory>>& history,
                                                              std::int64_t dayTs, std::int32_t& best)
{
    // Sorts the caller's own vector, which is why the history is passed as a mutable reference.
    std::ranges::stable_sort(history, [](const Ptr<cspb::DissatisfactionHistory>& a,
                                         const Ptr<cspb::DissatisfactionHistory>& b) { return a->time < b->time; });
    // Both values are held at 1 or more because they are divisors below; a period longer than a
    // day would otherwise give 0 periods per day.
    const std::int64_t period = std::max<std::int64_t>(XCfg::ConstCity::I().DissatisfactionChangeTime(), 1);
    const std::int64_t periodsPerDay = std::max<std::int64_t>(TimeUtil::ONE_DAY / period, 1);
    std::vector<Vector2> points;
    // Stays at -1 when no record falls on or after `dayTs`, which Refresh takes as "nothing to
    // show".
    best = -1;
    for (const Ptr<cspb::DissatisfactionHistory>& record : history) {
        if (record->time < dayTs) {
            continue;
        }
        const std::int32_t satisfaction = Worker::WorkerUtil::ToSatisfaction(record->val);
        // The share of the day that has passed: with 24 periods to a day, a record 6 periods after
        // `dayTs` gets x = 0.25.
        float x =
            (static_cast<float>(record->time - dayTs) / static_cast<float>(period)) / static_cast<float>(periodsPerDay);
        // Wraps later days back onto the chart, at 1.001 instead of 1 so that a record exactly at
        // the day's end stays on the right edge: 1.0 remains 1.0, while 1.25 becomes 0.249.
        x = std::clamp(x - (std::floor(x / 1.001F) * 1.001F), 0.0F, 1.001F);
        // Satisfaction counts in ten-thousandths, so 8500 is drawn at 0.85 of the height.
        points.emplace_back(x, static_cast<float>(satisfaction) / 10000.0F);
        best = std::max(best, satisfaction);
    }
    return points;
}

UISatisfactionRecord::UISatisfactionRecord(const Ref<Node>& root) : m_View(BindView<UISatisfactionRecordView>(root))
{
    m_RecordComponent = m_View->RecordComp;
}

void UISatisfactionRecord::Refresh(std::vector<Ptr<cspb::DissatisfactionHistory>>& history, std::int64_t dayTs,
                                   bool isReport)
{
    m_DayTs = dayTs;
    // Without a chart the height is 0 and all level marks sit at y = 0.
    const float height = m_RecordComponent ? m_RecordComponent->GridSize().y : 0;
    const auto& levels = Worker::WorkerUtil::SortedWorkerSatisfactionCfg();
    UIHelper::SetItemList(levels, m_View->GoEmotionItem, m_EmotionComponents,
                          [height](const Ref<Node>& item, const Ptr<XCfg::WorkerSatisfaction>& level) {
                              if (const Ref<Node> icon = item->Find("Icon")) {
                                  UIHelper::SetImage(icon->GetComponent<QELImage>(),
                                                     ToDisplayKeyAssetPath(level->Icon));
                              }
                              UIHelper::SetText(item, "Text", SatisfactionPercent(level->Right));
                              // Puts the mark at the level's upper bound on the same scale as the
                              // points: 7500 on a chart 200 high gives y = 150.
                              SetAnchoredY(item, height * static_cast<float>(level->Right) * 0.0001F);
                          });

    std::int32_t best = -1;
    std::vector<Vector2> points = GenRecordPointData(history, m_DayTs, best);
    if (m_RecordComponent) {
        m_RecordComponent->Setup(std::move(points));
    }
    // Both labels are blanked, so the values of a day shown earlier don't remain.
    if (best < 0) {
        m_View->LabBest->SetText("");
        m_View->LabBestCurrent->SetText("");
        return;
    }
    m_View->LabBest->SetText(SatisfactionPercent(best));
    if (m_RecordComponent && m_RecordComponent->BestPoint()) {
        const Vector2 grid = m_RecordComponent->GridSize();
        const Vector2 at = *m_RecordComponent->BestPoint();
        // The best point is stored as shares of the chart, so it is multiplied by the grid size
        // before the offset is added and the label is kept inside.
        SetAnchored(
            m_View->LabBest->GetNode(),
            InsideChart(m_View->LabBest->GetNode(), Vector2(at.x * grid.x, at.y * grid.y) + LabBestOffset, grid));
    }
    const std::string bestText = UIHelper::ColorText(SatisfactionPercent(best), BestSatisfactionColor);
    const Ptr<cspb::WorkerSysInfo>& info = City::CityWorkerModel::I().GetSysInfo();
    // Without system info the dissatisfaction counts as 0.
    const std::int32_t current = Worker::WorkerUtil::ToSatisfaction(info ? info->DissatisfactionVal : 0);
    const std::string currentText = UIHelper::ColorText(SatisfactionPercent(current), BestSatisfactionColor);
    m_View->LabBestCurrent->SetText(
        isReport ? LocalizationMgr::Get("LC_MENU_satisfaction_daily_report_max") + bestText
                 : LocalizationMgr::Format("LC_MENU_satisfaction_highest_title", bestText, currentText));
}

} // namespace Q7::ScriptGame
