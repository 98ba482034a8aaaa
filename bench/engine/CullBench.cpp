// Culling while a camera pans over a field of mesh renderers that stand still, as a player pans a city or the world:
// a larger field at the same density should cost a pan's frame hardly more, since the camera sees as much of it.

#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "support/Ratio.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

/// Square metres of the field for each renderer: about the city's.
constexpr float kAreaPerRenderer = 8;
/// How far in front of the field the camera stands, and how far it pans in a frame.
constexpr float kDistance = 50;
constexpr float kStep = 1;

/// A frame, not drawn, while the camera pans along the middle of a field of `count` quads in the plane z = 0, back
/// and forth; the camera looks along +z from in front of it.
void Pan(benchmark::State& state, int count)
{
    const float side = std::sqrt(static_cast<float>(count) * kAreaPerRenderer);
    const Ptr<Mesh> quad = MakeQuad();
    std::vector<Ref<Node>> nodes;
    std::vector<Ref<MeshRenderer>> renderers;
    std::uint32_t seed = 12345;
    const auto next = [&] {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<float>(seed >> 8) / static_cast<float>(1U << 24);
    };
    for (int i = 0; i < count; ++i) {
        const Ref<Node> node = Node::Create("thing");
        node->SetPosition({next() * side, next() * side, 0});
        const Ref<MeshRenderer> renderer = node->AddComponent<MeshRenderer>();
        renderer->SetSharedMesh(quad);
        nodes.push_back(node);
        renderers.push_back(renderer);
    }
    const Ref<Camera> camera = Node::Create("camera")->AddComponent<Camera>();
    camera->SetAspect(0.5F);
    float x = side / 4;
    float step = kStep;
    camera->GetNode()->SetPosition({x, side / 2, -kDistance});
    FrameLoop::Step(1.0F / 60);
    for (auto _ : state) {
        x += step;
        if (x < side / 4 || x > 3 * side / 4) {
            step = -step;
            x += 2 * step;
        }
        camera->GetNode()->SetPosition({x, side / 2, -kDistance});
        FrameLoop::Step(1.0F / 60);
    }
    // What culling found must be what testing each renderer finds, and a pan must see something.
    const Frustum view = camera->ViewFrustum();
    int seen = 0;
    for (const Ref<MeshRenderer>& renderer : renderers) {
        const bool expected = view.Intersects(renderer->WorldBounds());
        seen += expected ? 1 : 0;
        if (renderer->IsVisible() != expected) {
            state.SkipWithError("culling found another visible set than a test of each renderer");
            break;
        }
    }
    if (seen == 0) {
        state.SkipWithError("the camera saw nothing");
    }
    state.counters["in_view"] = seen;
    for (const Ref<Node>& node : nodes) {
        DestroyImmediate(node);
    }
    DestroyImmediate(camera->GetNode());
    FrameLoop::Shutdown();
}

void PanLargeField(benchmark::State& state)
{
    Pan(state, 100'000);
}

void PanSmallField(benchmark::State& state)
{
    Pan(state, 10'000);
}

const bench::Ratio kPanCullGrowth("pan_cull_growth", PanLargeField, PanSmallField, 2.5);

} // namespace
} // namespace engine
