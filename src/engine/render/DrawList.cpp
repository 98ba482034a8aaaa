/*
 * Gathers draw calls from the render scene, gives each a sort key and returns them in drawing
 * order. ForCamera filters by layer, and renderers by frustum too, while ForOverlay takes the
 * overlay canvases; both fill a list through the Add methods and finish with Sorted. The calls
 * point into renderers, instanced draws and canvases, so those must stay in place until the calls
 * are drawn. The two covering tests look at the same canvases without building a list.
 */
#include "engine/render/DrawList.h"

#include "base/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawable.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSource.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A negative maximum means no limit. With a maximum of 200, a pass of level 300 is left out. A
// pass that names a required keyword also depends on the material.
bool IsDrawn(const ShaderPass& pass, const Material& material)
{
    const int most = material.GetShader()->MaximumLOD();
    if (most >= 0 && pass.Lod > most) {
        return false;
    }
    return pass.RequiredKeyword.empty() || material.DrawsWithKeyword(pass.RequiredKeyword);
}

// A canvas without a camera of its own shows in every camera that sees its layer. Overlay canvases
// are refused here because ForOverlay lists them.
bool Shows(const Camera& camera, const CanvasPlacement& placement)
{
    const bool isForOthers = placement.OnlyCamera && placement.OnlyCamera.Get() != &camera;
    return !placement.Overlay && !isForOthers && camera.SeesLayer(placement.Layer);
}

/// Whether the camera sees the plane of the canvas, which fills its view there.
bool SeesPlaneOf(const Camera& camera, const CanvasPlacement& placement)
{
    const Vector3 toCanvas = placement.LocalToWorld.Position() - camera.GetNode()->Position();
    // Depth along the view direction, not straight distance, so that it compares with the clip
    // planes.
    const float distance = Vector3::Dot(toCanvas, camera.GetNode()->Forward());
    return distance > camera.NearClipPlane && distance < camera.FarClipPlane;
}

/// What a canvas throws while it lists its graphics counts as not covering.
bool Covers(CanvasDrawable& canvas)
{
    bool covers = false;
    Guarded([&] { covers = canvas.CoversScreen(); });
    return covers;
}

} // namespace

std::vector<DrawCall> DrawList::ForCamera(const Camera& camera)
{
    const RenderScene& scene = RenderScene::I();
    const Frustum frustum = camera.ViewFrustum();
    // A plane through the camera that faces forward: the distance to it is the depth of a point in
    // the view, negative behind the camera.
    const Plane lens(camera.GetNode()->Forward(), camera.GetNode()->Position());
    const auto distanceTo = [&lens](const Vector3& point) {
        // Not a number would leave the sort without an order.
        const float distance = lens.GetDistanceToPoint(point);
        return std::isfinite(distance) ? distance : 0;
    };

    DrawList list;
    for (Renderer* renderer : scene.Renderers()) {
        if (!camera.SeesLayer(renderer->GetNode()->Layer())) {
            continue;
        }
        if (const Bounds bounds = renderer->WorldBounds(); frustum.Intersects(bounds)) {
            Guarded([&] { list.AddRenderer(*renderer, camera, distanceTo(bounds.center)); });
        }
    }
    for (const InstancedDraw& draw : scene.InstancedDraws()) {
        if (camera.SeesLayer(draw.Layer)) {
            // Instances are not tested against the frustum, and the first transform gives the
            // depth for the whole batch. There must be one, which Graphics::DrawMeshInstanced
            // ensures by refusing an empty list.
            list.AddInstances(draw, distanceTo(draw.Transforms.front().Position()));
        }
    }
    for (CanvasDrawable* canvas : scene.Canvases()) {
        if (const CanvasPlacement placement = canvas->Placement(); Shows(camera, placement)) {
            Guarded([&] { list.AddCanvas(*canvas, placement, distanceTo(placement.LocalToWorld.Position())); });
        }
    }
    return list.Sorted();
}

std::vector<DrawCall> DrawList::ForOverlay()
{
    DrawList list;
    for (CanvasDrawable* canvas : RenderScene::I().Canvases()) {
        if (const CanvasPlacement placement = canvas->Placement(); placement.Overlay) {
            // Depth means nothing on the overlay, so every canvas gets 0 and the sorting order,
            // then the sequence, decides.
            Guarded([&] { list.AddCanvas(*canvas, placement, 0); });
        }
    }
    return list.Sorted();
}

bool DrawList::CoversScreen(const Camera& camera)
{
    return std::ranges::any_of(RenderScene::I().Canvases(), [&camera](CanvasDrawable* canvas) {
        const CanvasPlacement placement = canvas->Placement();
        // A canvas that any camera may show does not count, as its OnlyCamera is empty. Covers
        // comes last because it makes the canvas list its graphics.
        return placement.OnlyCamera.Get() == &camera && Shows(camera, placement) && SeesPlaneOf(camera, placement) &&
               Covers(*canvas);
    });
}

bool DrawList::OverlayCoversScreen()
{
    return std::ranges::any_of(RenderScene::I().Canvases(),
                               [](CanvasDrawable* canvas) { return canvas->Placement().Overlay && Covers(*canvas); });
}

void DrawList::AddRenderer(Renderer& renderer, const Camera& camera, float distance)
{
    const Mesh* mesh = renderer.MeshFor(camera);
    if (mesh == nullptr || mesh->SubMeshCount() == 0) {
        return;
    }
    DrawCall call;
    call.Geometry = mesh;
    call.MeshToWorld = renderer.MeshToWorld();
    call.Block = &renderer.GetPropertyBlock();
    call.MainTexture = renderer.MainTexture();

    const std::vector<Ptr<Material>>& materials = renderer.SharedMaterials();
    // Runs at least once, so a renderer without materials still draws with its fallback, as does
    // an empty slot. Slots beyond the last sub-mesh draw that one again: three materials on two
    // sub-meshes draw sub-meshes 0, 1 and 1.
    for (int slot = 0; slot < std::max<int>(materials.size(), 1); ++slot) {
        const Ptr<Material> material =
            slot < std::ssize(materials) && materials[slot] ? materials[slot] : renderer.FallbackMaterial();
        call.SubMesh = std::min(slot, mesh->SubMeshCount() - 1);
        call.Surface = material.Get();
        if (material) {
            AddPasses(call, renderer.SortingOrder, distance, renderer.InstanceId(), renderer.ShadowCasting);
        }
    }
}

void DrawList::AddInstances(const InstancedDraw& draw, float distance)
{
    DrawCall call;
    call.Geometry = draw.Geometry.Get();
    call.SubMesh = draw.SubMesh;
    call.Surface = draw.Surface.Get();
    // A view of the scene's own array, not a copy.
    call.Instances = draw.Transforms;
    call.Block = &draw.Block;
    AddPasses(call, 0, distance, 0, draw.Shadows);
}

void DrawList::AddCanvas(CanvasDrawable& canvas, const CanvasPlacement& placement, float distance)
{
    // All batches get one key, whatever their materials' queues, so the stable sort keeps them together and in order.
    const SortKey key{true, placement.SortingOrder, RenderQueue::Transparent, -distance, placement.Sequence};
    // Batches bypass AddPasses: Pass stays 0, so one call is made for each batch, with no test of
    // level, keyword or shadow mode.
    for (const CanvasBatch& batch : canvas.Batches()) {
        DrawCall call;
        call.Geometry = &*batch.Geometry;
        call.SubMesh = batch.SubMesh;
        call.Surface = (batch.BatchMaterial ? batch.BatchMaterial : Material::Default(Shader::kUi)).Get();
        call.MeshToWorld = placement.LocalToWorld;
        call.MainTexture = batch.MainTexture.Get();
        call.Batch = &batch;
        call.IgnoresDepth = placement.OverScene;
        m_Items.push_back({key, call});
    }
}

// The call is taken by value because the loop changes its Pass and stores a copy for each pass
// that is wanted.
void DrawList::AddPasses(DrawCall call, int sortingOrder, float distance, int sequence, ShadowCastingMode shadows)
{
    if (call.Geometry->Triangles(call.SubMesh).empty()) {
        return;
    }
    const std::vector<ShaderPass>& passes = call.Surface->GetShader()->Source().Passes;
    for (call.Pass = 0; call.Pass < std::ssize(passes); ++call.Pass) {
        const ShaderPass& pass = passes[call.Pass];
        // Off drops the shadow passes, ShadowsOnly drops the others, and any other mode keeps both
        // kinds.
        const bool wanted =
            pass.IsShadow() ? shadows != ShadowCastingMode::Off : shadows != ShadowCastingMode::ShadowsOnly;
        if (wanted && IsDrawn(pass, *call.Surface)) {
            // A queue set by the pass wins over the material's. Negating the depth turns the order
            // round: transparent things at 5 and 9 get -5 and -9, so the farther one is drawn
            // first.
            const int queue = pass.Queue.value_or(call.Surface->Queue());
            const bool transparent = queue > RenderQueue::LastOpaque;
            m_Items.push_back({{transparent, sortingOrder, queue, transparent ? -distance : distance, sequence}, call});
        }
    }
}

std::vector<DrawCall> DrawList::Sorted()
{
    // Must be stable: passes of one material with the same queue have equal keys, and have to keep
    // the order in which they were added.
    std::ranges::stable_sort(m_Items, [](const Item& a, const Item& b) { return a.Key < b.Key; });
    std::vector<DrawCall> calls;
    calls.reserve(m_Items.size());
    for (const Item& item : m_Items) {
        calls.push_back(item.Call);
    }
    return calls;
}

} // namespace engine
