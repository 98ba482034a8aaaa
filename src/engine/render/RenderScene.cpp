#include "engine/render/RenderScene.h"

#include "base/log/Log.h"
#include "engine/jobs/TransformSync.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

namespace engine {

namespace {

/// How many renderers ahead culling asks for the next ones' lines.
constexpr std::size_t kLookAhead = 4;

/// The side of a cell, in world units, and of a block, in cells, as a power of two. Bounds wider than two cells, or
/// farther out than the cells' numbers reach, are tested whenever a view moves.
constexpr float kCellSide = 8;
constexpr int kBlockShift = 3;
constexpr float kWidest = kCellSide;
constexpr float kFarthest = kCellSide * (1 << 19);
/// The share of a plane's reach over a box by which the box must lie inside or outside it, well beyond what the
/// rounding of a renderer's own test can move.
constexpr float kMargin = 1e-4F;
/// The cell of what no view passes by.
constexpr std::uint32_t kLoose = 0;
constexpr std::uint32_t kNoCell = std::numeric_limits<std::uint32_t>::max();

std::uint64_t Key(std::int64_t x, std::int64_t y, std::int64_t z)
{
    constexpr std::uint64_t mask = (1U << 21) - 1;
    return (static_cast<std::uint64_t>(x) & mask) << 42 | (static_cast<std::uint64_t>(y) & mask) << 21 |
           (static_cast<std::uint64_t>(z) & mask);
}

bool Settled(const auto& was, const auto& now)
{
    return was.Crossing == 0 && now == was;
}

bool Identical(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Identical(const Frustum& a, const Frustum& b)
{
    return std::ranges::equal(a.Planes, b.Planes, [](const Plane& p, const Plane& q) {
        return Identical(p.normal, q.normal) && p.distance == q.distance;
    });
}

} // namespace

RenderScene& RenderScene::I()
{
    static RenderScene scene;
    return scene;
}

RenderScene::RenderScene()
{
    m_Cells.emplace_back();
    FrameLoop::On(FramePhase::Input).Add([this] { BeginFrame(); });
    FrameLoop::On(FramePhase::Cull).Add([this] { UpdateVisibility(); });
    FrameLoop::On(FramePhase::Draw).Add([] { RenderPipeline::DrawFrame(); });
    FrameLoop::On(FramePhase::Shutdown).Add([this] {
        m_InstancedDraws.clear();
        for (Node* const node : m_Changed) {
            node->m_InRenderSceneList = false;
        }
        m_Changed.clear();
        m_Leaving.clear();
    });
}

void RenderScene::Add(Camera& camera)
{
    m_Cameras.push_back(&camera);
}

void RenderScene::Remove(Camera& camera)
{
    std::erase(m_Cameras, &camera);
}

void RenderScene::Place(Renderer* renderer, std::size_t slot)
{
    renderer->m_Slot = static_cast<std::uint32_t>(slot);
    m_Renderers[slot] = renderer;
}

// What the main thread does to the lists waits for the jobs that move nodes, which add to the list of changed nodes.

void RenderScene::Add(Renderer& renderer)
{
    SyncTransformJobs();
    Node& node = *renderer.GetNode();
    renderer.m_Kept = renderer.TellsBoundsChanges() &&
                      node.m_KeptRenderers < std::numeric_limits<decltype(node.m_KeptRenderers)>::max();
    m_Renderers.push_back(&renderer);
    // Tested in the next culling, whatever it was tested with before it left.
    renderer.m_CulledViews = 0;
    if (renderer.m_Kept) {
        renderer.m_Slot = static_cast<std::uint32_t>(m_Renderers.size() - 1);
        ++node.m_KeptRenderers;
        PutInList(node);
        return;
    }
    // The first of the kept ones makes room at the end.
    Place(m_Renderers[m_EveryFrame], m_Renderers.size() - 1);
    Place(&renderer, m_EveryFrame++);
}

void RenderScene::Remove(Renderer& renderer)
{
    SyncTransformJobs();
    const std::size_t slot = renderer.m_Slot;
    if (slot >= m_Renderers.size() || m_Renderers[slot] != &renderer) {
        return;
    }
    const std::size_t last = m_Renderers.size() - 1;
    if (slot < m_EveryFrame) {
        // The last of those tested in every frame fills the gap, and the last of all fills its place.
        const std::size_t lastEveryFrame = --m_EveryFrame;
        Place(m_Renderers[lastEveryFrame], slot);
        if (lastEveryFrame != last) {
            Place(m_Renderers[last], lastEveryFrame);
        }
    } else if (slot != last) {
        Place(m_Renderers[last], slot);
    }
    m_Renderers.pop_back();
    if (std::exchange(renderer.m_Kept, false)) {
        Unfile(renderer);
        Node& node = *renderer.GetNode();
        // A node in the list stays until the list has been read, though it may be destroyed before.
        if (--node.m_KeptRenderers == 0 && node.m_InRenderSceneList) {
            m_Leaving.emplace_back(&node);
        }
    }
    SetVisible(renderer, false);
}

void RenderScene::LookAgain(const Renderer& renderer)
{
    SyncTransformJobs();
    if (renderer.m_Kept) {
        PutInList(*renderer.GetNode());
    }
}

void RenderScene::LookAgain(Node& node)
{
    if (detail::g_TransformJobsInFlight.load(std::memory_order_acquire) != 0) {
        const std::scoped_lock lock(m_ChangedLock);
        PutInList(node);
    } else {
        PutInList(node);
    }
}

void RenderScene::PutInList(Node& node)
{
    if (!std::exchange(node.m_InRenderSceneList, true)) {
        m_Changed.push_back(&node);
    }
}

// Defined here, beside the list that it fills.
void Node::TellRenderScene()
{
    RenderScene::I().LookAgain(*this);
}

void RenderScene::Add(CanvasDrawable& canvas)
{
    m_Canvases.push_back(&canvas);
}

void RenderScene::Remove(CanvasDrawable& canvas)
{
    std::erase(m_Canvases, &canvas);
}

void RenderScene::Add(InstancedDraw draw)
{
    m_InstancedDraws.push_back(std::move(draw));
}

void RenderScene::BeginFrame()
{
    m_InstancedDraws.clear();
    RenderTexture::TrimPool();
}

bool RenderScene::KeepsViews(const std::vector<View>& views)
{
    const bool same = std::ranges::equal(views, m_LastViews, [](const View& a, const View& b) {
        return a.Eye == b.Eye && a.CullingMask == b.CullingMask && Identical(a.Volume, b.Volume);
    });
    if (!same) {
        m_LastViews = views;
    }
    return same;
}

bool RenderScene::OnlyVolumesMoved(const std::vector<View>& views) const
{
    return m_Related && views.size() <= kMostRelatedViews &&
           std::ranges::equal(views, m_LastViews, [](const View& a, const View& b) {
               return a.Eye == b.Eye && a.CullingMask == b.CullingMask;
           });
}

bool RenderScene::Box::Take(const Bounds& bounds)
{
    const Vector3 lo = bounds.Min();
    const Vector3 hi = bounds.Max();
    if (lo.x >= Lo.x && lo.y >= Lo.y && lo.z >= Lo.z && hi.x <= Hi.x && hi.y <= Hi.y && hi.z <= Hi.z) {
        return false;
    }
    Lo = Vector3::Min(Lo, lo);
    Hi = Vector3::Max(Hi, hi);
    return true;
}

void RenderScene::Box::Take(const Box& box)
{
    Lo = Vector3::Min(Lo, box.Lo);
    Hi = Vector3::Max(Hi, box.Hi);
}

RenderScene::Relation RenderScene::Relate(const Box& box) const
{
    Relation relation;
    if (box.Lo.x > box.Hi.x || box.Lo.y > box.Hi.y || box.Lo.z > box.Hi.z) {
        return relation;
    }
    const Vector3 center = (box.Lo + box.Hi) / 2;
    const Vector3 extents = (box.Hi - box.Lo) / 2;
    const Vector3 far(std::abs(center.x) + extents.x, std::abs(center.y) + extents.y, std::abs(center.z) + extents.z);
    for (std::size_t i = 0; i < m_CullViews.size() && i < kMostRelatedViews; ++i) {
        const std::uint32_t bit = 1U << i;
        bool inside = true;
        bool outside = false;
        for (const Plane& plane : m_CullViews[i].Volume.Planes) {
            const Vector3 reach(std::abs(plane.normal.x), std::abs(plane.normal.y), std::abs(plane.normal.z));
            const float middle = plane.GetDistanceToPoint(center);
            const float spread = Vector3::Dot(reach, extents);
            const float margin =
                kMargin * (Vector3::Dot(reach, far) + std::abs(plane.distance)) + std::numeric_limits<float>::min();
            if (!std::isfinite(middle) || !std::isfinite(spread) || !std::isfinite(margin)) {
                inside = false;
                break;
            }
            if (middle + spread < -margin) {
                outside = true;
                break;
            }
            if (middle - spread <= margin) {
                inside = false;
            }
        }
        if (outside) {
            continue;
        }
        (inside ? relation.Inside : relation.Crossing) |= bit;
    }
    return relation;
}

std::uint32_t RenderScene::CellFor(const Bounds& bounds, std::uint32_t was)
{
    const Vector3& c = bounds.center;
    const Vector3& e = bounds.extents;
    // Negated so that what is not a number fails too.
    if (!(std::abs(c.x) < kFarthest && std::abs(c.y) < kFarthest && std::abs(c.z) < kFarthest && e.x <= kWidest &&
          e.y <= kWidest && e.z <= kWidest)) {
        return kLoose;
    }
    const auto x = static_cast<std::int64_t>(std::floor(c.x / kCellSide));
    const auto y = static_cast<std::int64_t>(std::floor(c.y / kCellSide));
    const auto z = static_cast<std::int64_t>(std::floor(c.z / kCellSide));
    const std::uint64_t key = Key(x, y, z);
    // Most of what moves stays in its cell.
    if (was != kNoCell && was != kLoose && m_Cells[was].Key == key) {
        return was;
    }
    const auto [cell, made] = m_CellAt.try_emplace(key, static_cast<std::uint32_t>(m_Cells.size()));
    if (!made) {
        return cell->second;
    }
    const auto [block, madeBlock] = m_BlockAt.try_emplace(Key(x >> kBlockShift, y >> kBlockShift, z >> kBlockShift),
                                                          static_cast<std::uint32_t>(m_Blocks.size()));
    if (madeBlock) {
        m_Blocks.emplace_back();
    }
    m_Blocks[block->second].Cells.push_back(cell->second);
    m_Cells.push_back({.Key = key, .Block = block->second});
    return cell->second;
}

void RenderScene::File(Renderer& renderer, const Bounds& bounds)
{
    const std::uint32_t index = CellFor(bounds, renderer.m_Cell);
    if (renderer.m_Cell != index) {
        Unfile(renderer);
        renderer.m_Cell = index;
        m_Cells[index].Members.push_back(&renderer);
    }
    Cell& cell = m_Cells[index];
    if (index == kLoose || !cell.Around.Take(bounds)) {
        return;
    }
    // Its relation is its new box's; so is its block's, if that grew too.
    cell.Seen = Relate(cell.Around);
    Block& block = m_Blocks[cell.Block];
    if (block.Around.Take(bounds)) {
        block.Seen = Relate(block.Around);
    }
}

void RenderScene::Unfile(Renderer& renderer)
{
    const std::uint32_t index = std::exchange(renderer.m_Cell, kNoCell);
    if (index == kNoCell) {
        return;
    }
    // The box stays as it is, large enough still.
    std::vector<Renderer*>& members = m_Cells[index].Members;
    const auto found = std::ranges::find(members, &renderer);
    *found = members.back();
    members.pop_back();
}

void RenderScene::CullMovedViews()
{
    // A block or cell inside or outside each view both before and after holds renderers whose tests give what they
    // gave; the others are looked into, and their boxes made tight again around what they hold.
    for (Block& block : m_Blocks) {
        if (Settled(block.Seen, Relate(block.Around))) {
            continue;
        }
        Box blockAround;
        for (const std::uint32_t index : block.Cells) {
            Cell& cell = m_Cells[index];
            if (!Settled(cell.Seen, Relate(cell.Around))) {
                Box around;
                for (Renderer* const renderer : cell.Members) {
                    around.Take(Cull(*renderer));
                }
                cell.Around = around;
                cell.Seen = Relate(around);
            }
            blockAround.Take(cell.Around);
        }
        block.Around = blockAround;
        block.Seen = Relate(blockAround);
    }
    for (Renderer* const renderer : m_Cells[kLoose].Members) {
        Cull(*renderer);
    }
}

Bounds RenderScene::Cull(Renderer& renderer)
{
    const int layer = renderer.GetNode()->Layer();
    const Bounds bounds = renderer.WorldBounds();
    if (renderer.m_CulledViews != m_Views || renderer.m_CulledLayer != layer ||
        renderer.m_CulledBoundsVersion != renderer.m_BoundsVersion) {
        renderer.m_InView = std::ranges::any_of(m_CullViews, [&](const View& view) {
            return view.Eye->SeesLayer(layer) && view.Volume.Intersects(bounds);
        });
        renderer.m_CulledViews = m_Views;
        renderer.m_CulledLayer = layer;
        renderer.m_CulledBoundsVersion = renderer.m_BoundsVersion;
    }
    if (renderer.m_InView != renderer.m_Visible) {
        m_Changes.emplace_back(&renderer, renderer.m_InView);
    }
    return bounds;
}

void RenderScene::UpdateVisibility()
{
    // Culling waits for the jobs that move nodes, as its first look at a pose would, so that the list of changed
    // nodes is whole. A scene without renderers has nothing to wait for: no node in it can be listed.
    if (!m_Renderers.empty()) {
        SyncTransformJobs();
    }
    std::swap(m_Looking, m_Changed);
    m_CullViews.clear();
    for (const Camera* camera : m_Cameras) {
        m_CullViews.push_back({camera, camera->CullingMask, camera->ViewFrustum()});
    }
    const bool onlyVolumes = OnlyVolumesMoved(m_CullViews);
    const bool viewsMoved = !KeepsViews(m_CullViews);
    if (viewsMoved && ++m_Views == 0) {
        // The count came round: what any renderer was tested with is forgotten, so that no old count passes for new.
        for (Renderer* const renderer : m_Renderers) {
            renderer->m_CulledViews = 0;
        }
        m_Views = 1;
    }
    // Once the views have moved, other cameras or masks test every renderer, and moved volumes the kept ones whose
    // cells they may have passed; those tested in every frame are, and the kept ones that changed.
    const bool everyRenderer = viewsMoved && !onlyVolumes;
    if (viewsMoved && onlyVolumes) {
        CullMovedViews();
    }
    // A frame of many renderers waits on memory: the ones a few places ahead are asked for now.
    const std::size_t walked = everyRenderer ? m_Renderers.size() : m_EveryFrame;
    for (std::size_t i = 0; i < walked; ++i) {
        if (i + kLookAhead < walked) {
            const Renderer* ahead = m_Renderers[i + kLookAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->m_MadeWorldBounds);
            __builtin_prefetch(&ahead->m_Visible);
        }
        Cull(*m_Renderers[i]);
    }
    if (everyRenderer) {
        // The cells' relations become those to the new views.
        m_Related = m_CullViews.size() <= kMostRelatedViews;
        for (Cell& cell : m_Cells) {
            cell.Seen = Relate(cell.Around);
        }
        for (Block& block : m_Blocks) {
            block.Seen = Relate(block.Around);
        }
    }
    // Nothing that runs here can enable, disable or destroy a renderer, so the nodes listed stay. Each kept renderer
    // that changed moves to the cell of its new bounds.
    for (Node* const node : m_Looking) {
        node->m_InRenderSceneList = false;
        for (const Ptr<Component>& component : node->Components()) {
            if (Renderer* const renderer = ComponentCast<Renderer>(component.Get()); renderer && renderer->m_Kept) {
                File(*renderer, Cull(*renderer));
            }
        }
    }
    m_Looking.clear();
    m_Leaving.clear();
    for (const auto& [renderer, visible] : m_Changes) {
        if (renderer && renderer->IsActiveAndEnabled()) {
            SetVisible(*renderer, visible);
        } else if (renderer) {
            // Still to be told once it is back.
            LookAgain(*renderer);
        }
    }
    m_Changes.clear();
}

void RenderScene::SetVisible(Renderer& renderer, bool visible)
{
    if (std::exchange(renderer.m_Visible, visible) == visible || !renderer.GetNode()) {
        return;
    }
    for (const Ref<Component>& component : renderer.GetNode()->GetComponents<Component>()) {
        if (component) {
            Guarded([&] { visible ? component->OnBecameVisible() : component->OnBecameInvisible(); });
        }
    }
}

} // namespace engine
