#include "engine/ui/canvas/RebuildRegistry.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {

/// Elements that keep dirtying each other go on in the next frame instead of hanging this one.
constexpr int kMaxRounds = 8;

struct Entry
{
    /// Owning, so that the element's address is not used again while it is queued.
    Ptr<Component> Owner;
    IRebuildable* Element = nullptr;
    int Depth = 0;
};

void JoinFrameLoop()
{
    [[maybe_unused]] static const CallbackId joined =
        FrameLoop::On(FramePhase::GraphicRebuild).Add(RebuildRegistry::Flush);
}

class Queue
{
public:
    void Add(Component& owner, IRebuildable& element)
    {
        JoinFrameLoop();
        if (m_Queued.insert(&element).second) {
            m_Entries.push_back({&owner, &element});
        }
    }

    bool IsEmpty() const { return m_Entries.empty(); }
    bool IsRunning() const { return m_IsRunning; }
    std::uint64_t Total() const { return m_Total; }

    void SortRootFirst()
    {
        for (Entry& entry : m_Entries) {
            entry.Depth = entry.Owner->IsDestroyed() ? 0 : DepthOf(*entry.Owner->GetNode());
        }
        std::ranges::stable_sort(m_Entries, {}, &Entry::Depth);
    }

    /// Takes what is queued through each phase in turn.
    void Run(std::initializer_list<RebuildPhase> phases)
    {
        const std::vector<Entry> entries = std::exchange(m_Entries, {});
        m_Queued.clear();
        m_Total += entries.size();
        m_IsRunning = true;
        for (const RebuildPhase phase : phases) {
            for (const Entry& entry : entries) {
                if (!entry.Owner->IsDestroyed()) {
                    Guarded([&] { entry.Element->Rebuild(phase); });
                }
            }
        }
        m_IsRunning = false;
    }

private:
    static int DepthOf(const Node& node) { return node.Parent() ? 1 + DepthOf(*node.Parent()) : 0; }

    std::vector<Entry> m_Entries;
    std::unordered_set<const IRebuildable*> m_Queued;
    std::uint64_t m_Total = 0;
    bool m_IsRunning = false;
};

struct Queues
{
    Queue Layouts;
    Queue Graphics;
};

Queue& Layouts()
{
    return Immortal<Queues>().Layouts;
}

Queue& Graphics()
{
    return Immortal<Queues>().Graphics;
}

void SettleLayouts()
{
    for (int round = 0; round < kMaxRounds && !Layouts().IsEmpty(); ++round) {
        Layouts().SortRootFirst();
        Layouts().Run({RebuildPhase::PreLayout, RebuildPhase::Layout, RebuildPhase::PostLayout});
    }
}

} // namespace

void RebuildRegistry::QueueLayout(Component& owner, IRebuildable& element)
{
    Layouts().Add(owner, element);
}

void RebuildRegistry::QueueGraphic(Component& owner, IRebuildable& element)
{
    Graphics().Add(owner, element);
}

void RebuildRegistry::Flush()
{
    if (IsRebuildingLayout() || IsRebuildingGraphics()) {
        return;
    }
    for (int round = 0; round < kMaxRounds; ++round) {
        SettleLayouts();
        if (Graphics().IsEmpty()) {
            return;
        }
        Graphics().Run({RebuildPhase::PreRender, RebuildPhase::LatePreRender});
    }
}

bool RebuildRegistry::IsRebuildingLayout()
{
    return Layouts().IsRunning();
}

bool RebuildRegistry::IsRebuildingGraphics()
{
    return Graphics().IsRunning();
}

RebuildRegistry::Counters RebuildRegistry::Totals()
{
    return {Layouts().Total(), Graphics().Total()};
}

} // namespace engine
