/*
 * Holds a set of cells and gathers changes to it into at most one rebuild per Update. The setters
 * edit the set and raise the dirty flag; Update lowers it and calls the subclass's DoRefresh.
 * Visibility runs apart from that: SetActive records the request, and ApplyActive passes it to the
 * node.
 */
#include "game/city/area/AreaRender.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "game/city/block/PlaceInfo.h"

namespace Q7::ScriptGame::City {

void AreaRender::RegisterType()
{
    Reflect<AreaRender, engine::Component>("AreaRender");
}

void AreaRender::Awake()
{
    if (!m_IsInited) {
        m_IsInited = true;
        DoInit();
    }
}

void AreaRender::Update()
{
    if (m_IsDirty) {
        // Lowered before the rebuild, so a change made during DoRefresh is kept for the next
        // Update.
        m_IsDirty = false;
        DoRefresh();
    }
}

void AreaRender::SetInfoByPos(std::span<const Vector2Int> posList, bool isReset)
{
    SetDirty();
    if (isReset) {
        m_PosSet.clear();
    }
    for (const Vector2Int& pos : posList) {
        m_PosSet.insert(pos);
    }
}

void AreaRender::SetInfoByRect(RectInt rect, bool isReset)
{
    SetDirty();
    if (isReset) {
        m_PosSet.clear();
    }
    // The far edges are excluded: x 2, y 5, width 2, height 1 adds (2, 5) and (3, 5). A width or
    // height of zero adds nothing but still leaves the render dirty.
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            m_PosSet.insert(Vector2Int(x, y));
        }
    }
}

void AreaRender::SetMaterial(Ptr<engine::Material> mat)
{
    m_Material = std::move(mat);
    if (m_Renderer) {
        m_Renderer->SetSharedMaterial(m_Material);
    }
}

void AreaRender::SetActive(bool active)
{
    IsActive = active;
    if (active && m_IsDirty) {
        ShowNextFrame();
        return;
    }
    ApplyActive();
}

Task<> AreaRender::ShowNextFrame()
{
    co_await engine::NextFrame();
    // IsActive is read after the wait, so showing and then hiding within one frame ends hidden.
    ApplyActive();
}

void AreaRender::ApplyActive()
{
    if (const Ref<engine::Node>& node = GetNode()) {
        node->SetActive(IsActive);
    }
}

void AreaRenderQuad::RegisterType()
{
    Reflect<AreaRenderQuad, AreaRender>("AreaRenderQuad");
}

bool AreaRenderQuad::SetBlockInfoByPlaceInfo(const PlaceInfo& place)
{
    m_PosSet.clear();
    SetInfoByRect(place.AreaRect(), false);
    return true;
}

void AreaRenderQuad::DoInit()
{
    m_MeshRenderer = GetNode()->GetOrAddComponent<engine::MeshRenderer>();
}

} // namespace Q7::ScriptGame::City
