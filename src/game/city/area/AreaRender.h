#pragma once

#include "base/containers/OrderedSet.h"
#include "base/math/RectInt.h"
#include "base/math/Vector2Int.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"

#include <span>

namespace engine {
class Material;
class MeshRenderer;
class Renderer;
} // namespace engine

namespace Q7::ScriptGame::City {

class PlaceInfo;

/// A set of grid cells shown on the water, on a node of its own. Each kind turns the set into a mesh; the render
/// rebuilds it at most once a frame, after a change, while it is active. Cell (x, y) covers world x from x to x + 1 and
/// z from y to y + 1. Main thread only.
class AreaRender : public engine::Component
{
public:
    static void RegisterType();

    void Awake() override;
    void Update() override;

    /// Adds the cells, after dropping the old ones when `isReset`.
    virtual void SetInfoByPos(std::span<const Vector2Int> posList, bool isReset);
    /// Adds the rectangle's cells, row by row in increasing y.
    virtual void SetInfoByRect(RectInt rect, bool isReset);
    virtual void SetDirty() { m_IsDirty = true; }
    /// Given to the renderer at once when there is one.
    virtual void SetMaterial(Ptr<engine::Material> mat);
    /// Showing a changed render waits one frame, and then takes the latest request.
    void SetActive(bool active);

    bool IsDirty() const { return m_IsDirty; }
    const OrderedSet<Vector2Int>& Cells() const { return m_PosSet; }
    const Ptr<engine::Material>& GetMaterial() const { return m_Material; }

    /// The origin of the vertices; none means the world's.
    Ref<engine::Node> BindNode;
    bool IsActive = false;

protected:
    virtual void DoInit() = 0;
    virtual void DoRefresh() = 0;

    bool m_IsInited = false;
    bool m_IsDirty = false;
    OrderedSet<Vector2Int> m_PosSet;
    float m_CellSize = 1;
    Ptr<engine::Material> m_Material;
    Ref<engine::Renderer> m_Renderer;

private:
    Task<> ShowNextFrame();
    void ApplyActive();
};

/// The kind that draws nothing: it only holds its cells.
class AreaRenderQuad final : public AreaRender
{
public:
    static void RegisterType();

    /// The footprint's cells in place of the old ones.
    bool SetBlockInfoByPlaceInfo(const PlaceInfo& place);

protected:
    void DoInit() override;
    void DoRefresh() override {}

private:
    Ref<engine::MeshRenderer> m_MeshRenderer;
};

} // namespace Q7::ScriptGame::City
