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

struct Viewpoint
{
    const Camera* Eye;
    Frustum Volume;
};

bool IsInView(const Renderer& renderer, const std::vector<Viewpoint>& viewpoints)
{
    const int layer = renderer.GetNode()->Layer;
    const Bounds bounds = renderer.WorldBounds();
    return std::ranges::any_of(viewpoints, [&](const Viewpoint& view) {
        return view.Eye->SeesLayer(layer) && view.Volume.Intersects(bounds);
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

void RenderScene::UpdateVisibility()
{
    std::vector<Viewpoint> viewpoints;
    for (const Camera* camera : m_Cameras) {
        viewpoints.push_back({camera, camera->ViewFrustum()});
    }
    // The notices come after the walk, because whoever hears one may enable or disable renderers.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    for (Renderer* renderer : m_Renderers) {
        if (const bool visible = IsInView(*renderer, viewpoints); visible != renderer->m_Visible) {
            changes.emplace_back(renderer, visible);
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
