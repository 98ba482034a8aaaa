#pragma once

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/Fwd.h"
#include "ui/view/UIView.h"
#include "ui/widgets/text/QELText.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cspb {
class DissatisfactionHistory;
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

} // namespace Q7::ScriptGame
