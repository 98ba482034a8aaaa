#include "engine/render/RenderScene.h"

#include "base/log/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <algorithm>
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
    FrameLoop::On(FramePhase::Shutdown).Add([this] { m_InstancedDraws.clear(); });
}

void RenderScene::Add(Camera& camera)
{
    m_Cameras.push_back(&camera);
}

void RenderScene::Remove(Camera& camera)
{
    std::erase(m_Cameras, &camera);
}

void RenderScene::Add(Renderer& renderer)
{
    renderer.m_Slot = m_Renderers.size();
    m_Renderers.push_back(&renderer);
}

void RenderScene::Remove(Renderer& renderer)
{
    if (renderer.m_Slot >= m_Renderers.size() || m_Renderers[renderer.m_Slot] != &renderer) {
        return;
    }
    m_Renderers.back()->m_Slot = renderer.m_Slot;
    m_Renderers[renderer.m_Slot] = m_Renderers.back();
    m_Renderers.pop_back();
    SetVisible(renderer, false);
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

void RenderScene::UpdateVisibility()
{
    std::vector<View> views;
    for (const Camera* camera : m_Cameras) {
        views.push_back({camera, camera->CullingMask, camera->ViewFrustum()});
    }
    if (!KeepsViews(views)) {
        ++m_Views;
    }
    // The notices come after the walk, because whoever hears one may enable or disable renderers.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    for (std::size_t i = 0, count = m_Renderers.size(); i < count; ++i) {
        Renderer* const renderer = m_Renderers[i];
        // A frame of many renderers waits on memory: the ones a few places ahead are asked for now.
        if (i + kLookAhead < count) {
            const Renderer* ahead = m_Renderers[i + kLookAhead];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->m_MadeWorldBounds);
            __builtin_prefetch(&ahead->m_Visible);
        }
        const int layer = renderer->GetNode()->Layer;
        const Bounds bounds = renderer->WorldBounds();
        if (renderer->m_CulledViews != m_Views || renderer->m_CulledLayer != layer ||
            renderer->m_CulledBoundsVersion != renderer->m_BoundsVersion) {
            renderer->m_InView = std::ranges::any_of(
                views, [&](const View& view) { return view.Eye->SeesLayer(layer) && view.Volume.Intersects(bounds); });
            renderer->m_CulledViews = m_Views;
            renderer->m_CulledLayer = layer;
            renderer->m_CulledBoundsVersion = renderer->m_BoundsVersion;
        }
        if (renderer->m_InView != renderer->m_Visible) {
            changes.emplace_back(renderer, renderer->m_InView);
        }
    }
    for (const auto& [renderer, visible] : changes) {
        if (renderer && renderer->IsActiveAndEnabled()) {
            SetVisible(*renderer, visible);
        }
    }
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
