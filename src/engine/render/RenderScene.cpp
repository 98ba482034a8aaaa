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
#include <limits>
#include <mutex>
#include <utility>

namespace engine {

namespace {

/// How many renderers ahead culling asks for the next ones' lines.
constexpr std::size_t kLookAhead = 4;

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

void RenderScene::Cull(Renderer& renderer)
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
    const bool viewsMoved = !KeepsViews(m_CullViews);
    if (viewsMoved) {
        ++m_Views;
    }
    // A frame of many renderers waits on memory: the ones a few places ahead are asked for now. Once the views have
    // moved every renderer is tested, else those that are tested in every frame and the kept ones that changed.
    const std::size_t walked = viewsMoved ? m_Renderers.size() : m_EveryFrame;
    for (std::size_t i = 0; i < walked; ++i) {
        if (i + kLookAhead < walked) {
            const Renderer* ahead = m_Renderers[i + kLookAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->m_MadeWorldBounds);
            __builtin_prefetch(&ahead->m_Visible);
        }
        Cull(*m_Renderers[i]);
    }
    // Nothing that runs here can enable, disable or destroy a renderer, so the nodes listed stay.
    for (Node* const node : m_Looking) {
        node->m_InRenderSceneList = false;
        if (viewsMoved) {
            continue;
        }
        for (const Ptr<Component>& component : node->Components()) {
            if (Renderer* const renderer = ComponentCast<Renderer>(component.Get()); renderer && renderer->m_Kept) {
                Cull(*renderer);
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
