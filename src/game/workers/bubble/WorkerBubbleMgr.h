#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector3.h"
#include "core/singleton/Singleton.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/kit/widget/UnifyWidgetTypes.h"
#include "game/kit/widget/WidgetContainer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Q7::ScriptGame::City::Event {
struct TEventLCityEntityDelete;
} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::Worker {

/// The bubbles over each worker: any number may be open, and only the one of highest priority shows; the others wait
/// far above the city. A shown bubble follows its worker, sinking when it dives and rising when it climbs out. A
/// worker that leaves the city takes its bubbles with it. A log-out ends every bubble: the widgets go with the city,
/// and the next log-in starts with none. Main thread only.
///
///     const std::int64_t id = WorkerBubbleMgr::I().OpenWorkerBubble<UnifyTxtBubble>(worker, 2, "", para);
class WorkerBubbleMgr final : public Singleton<WorkerBubbleMgr>
{
public:
    static constexpr float m_GroundOffsetY = 2.0F;
    static constexpr float m_WaterOffsetY = 0.5F;
    /// The most that a bubble's height changes at one placing.
    static constexpr float OffSetUndueSpeed = 0.05F;
    static inline const base::Vector3 m_HidePos{0, 1000, 0};

    WorkerBubbleMgr();

    /// Listens for workers that leave the city; a log-in's module creation has dropped every listener.
    void Init();
    /// Closes every bubble and forgets every worker.
    void DeInit();

    /// `binding`: a node whose position the bubble follows instead of the worker's. The category defaults to the
    /// worker's own.
    template <class T>
    std::int64_t OpenWorkerBubble(std::int64_t workerId, int priority, const std::string& serviceName = "",
                                  const Ptr<IUnifyWidgetPara>& para = {}, const Ref<Node>& binding = {},
                                  std::optional<WidgetCategory> category = std::nullopt)
    {
        return OpenWorkerBubble(WidgetKey{&typeid(T), serviceName}, workerId, priority, para, binding, category);
    }
    std::int64_t OpenWorkerBubble(const WidgetKey& key, std::int64_t workerId, int priority,
                                  const Ptr<IUnifyWidgetPara>& para, const Ref<Node>& binding,
                                  std::optional<WidgetCategory> category);
    void CloseWorkerBubble(std::int64_t workerId, std::int64_t bubbleId, const Ref<Node>& binding = {});
    /// None when the worker never had a bubble.
    const std::vector<std::int64_t>* GetWorkerBubbles(std::int64_t workerId) const;
    /// 0 when none shows.
    std::int64_t GetWorkerCurBubbleId(std::int64_t workerId) const;
    /// Closes every bubble of the worker and shows none of them.
    void CloseAllWorkerBubbles(std::int64_t workerId);

    /// Where the shown bubble of a worker stands now; moves its height one step towards the water or the ground.
    base::Vector3 GetWorkerBubblePos(std::int64_t workerId);

private:
    void Refresh(std::int64_t workerId, const Ref<Node>& binding);
    void OnEntityDelete(const City::Event::TEventLCityEntityDelete& event);

    OrderedMap<std::int64_t, std::vector<std::int64_t>> m_WorkerBubbleListMap;
    OrderedMap<std::int64_t, std::int64_t> m_WorkerCurShowBubbleMap;
    OrderedMap<std::int64_t, int> m_BubblePriorityMap;
    OrderedMap<std::int64_t, float> m_BubbleOffsetYMap;
};

/// The bubbles over each building, of which only the one of highest priority shows, at the building's bubble point.
/// A log-out ends every bubble, as for the workers. Main thread only.
class BuildBubbleMgr final : public Singleton<BuildBubbleMgr>
{
public:
    static inline const base::Vector3 m_HidePos{0, 1000, 0};

    /// Closes every bubble and forgets every building.
    void DeInit();

    template <class T>
    std::int64_t OpenBuildBubble(std::int64_t buildId, int priority, const std::string& serviceName = "",
                                 const Ptr<IUnifyWidgetPara>& para = {})
    {
        return OpenBuildBubble(WidgetKey{&typeid(T), serviceName}, buildId, priority, para);
    }
    std::int64_t OpenBuildBubble(const WidgetKey& key, std::int64_t buildId, int priority,
                                 const Ptr<IUnifyWidgetPara>& para);
    void CloseBuildBubble(std::int64_t buildId, std::int64_t bubbleId);
    /// 0 when none shows.
    std::int64_t GetBuildCurBubbleId(std::int64_t buildId) const;
    /// Puts the shown bubble at the building's bubble point again.
    void FreshBuildBubble(std::int64_t buildId);

private:
    void Refresh(std::int64_t buildId);

    OrderedMap<std::int64_t, std::vector<std::int64_t>> m_BuildBubbleListMap;
    OrderedMap<std::int64_t, std::int64_t> m_BuildCurShowBubbleMap;
    OrderedMap<std::int64_t, int> m_BubblePriorityMap;
};

} // namespace Q7::ScriptGame::Worker
