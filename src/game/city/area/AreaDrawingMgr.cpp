/*
 * Keeps the registry of named area renders and the pool they come from and return to. Creating
 * takes a render of the wanted kind from the pool, puts it under a parent node and registers it by
 * name; destroying hides it, removes the name and hands it back. The node's name doubles as the
 * registry key. Entries can refer to renders that no longer exist, so the loops test each one
 * first.
 */
#include "game/city/area/AreaDrawingMgr.h"

#include "core/log/D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace Q7::ScriptGame::City {

void AreaDrawingMgr::Init()
{
    if (!m_AreaDrawingRoot) {
        m_AreaDrawingRoot = engine::Node::Create("AreaDrawingRoot");
        engine::SceneManager::KeepAcrossLoads(m_AreaDrawingRoot);
    }
    InitFactory();
}

void AreaDrawingMgr::DeInit()
{
    for (const auto& [name, render] : m_AreaRenderDict) {
        if (render) {
            // Destroying the root alone would miss renders created under a caller's own parent
            // node, so each node is destroyed here.
            engine::Destroy(render->GetNode());
        }
    }
    m_AreaRenderDict.clear();
    DeInitFactory();
    engine::Destroy(m_AreaDrawingRoot);
    m_AreaDrawingRoot = nullptr;
}

void AreaDrawingMgr::SetActive(bool isActive)
{
    m_IsActive = isActive;
    for (const Ref<AreaRender>& render : m_AreaRenderDict.Values()) {
        if (render) {
            render->SetActive(isActive);
        }
    }
}

void AreaDrawingMgr::RefreshAll()
{
    for (const Ref<AreaRender>& render : m_AreaRenderDict.Values()) {
        if (render) {
            render->SetDirty();
        }
    }
}

Ref<AreaRender> AreaDrawingMgr::CreateAreaRender(const std::string& name, const Ref<engine::Node>& parentNode,
                                                 const std::string& category, RenderMaker maker)
{
    // A render that the end of its scene or of the engine's run destroyed leaves its name free.
    if (const Ref<AreaRender>* found = m_AreaRenderDict.Find(name); found && *found) {
        D::I().Error("AreaRender 对象重名，name = " + name);
        return nullptr;
    }
    if (!m_AreaDrawingCachePool) {
        InitFactory();
    }
    // The category is typeid(T).name() from the template overload. Releasing uses the name of the
    // object's dynamic type, so both sides file one kind under the same key.
    const Ref<AreaRender> render = m_AreaDrawingCachePool->Get(category, maker);
    if (!render) {
        return nullptr;
    }
    const Ref<engine::Node> bindNode = parentNode ? parentNode : m_AreaDrawingRoot;
    render->BindNode = bindNode;
    render->GetNode()->SetParent(bindNode, true);
    // The entry is later erased by this name, so renaming the node elsewhere would leave the entry
    // behind.
    render->GetNode()->Name = name;
    // Overwrites instead of inserting, since a dead render may still occupy the name.
    m_AreaRenderDict.insert_or_assign(name, render);
    return render;
}

void AreaDrawingMgr::Destroy(const std::string& name)
{
    const Ref<AreaRender>* found = m_AreaRenderDict.Find(name);
    if (found && *found) {
        DestroyAreaRender(*found);
    }
}

void AreaDrawingMgr::DestroyAreaRender(const Ref<AreaRender>& areaRender)
{
    areaRender->SetActive(false);
    m_AreaRenderDict.erase(areaRender->GetNode()->Name);
    const AreaRender& kind = *areaRender.Get();
    m_AreaDrawingCachePool->Release(typeid(kind).name(), areaRender);
}

void AreaDrawingMgr::InitFactory()
{
    if (m_AreaDrawingCachePool) {
        return;
    }
    // The maker passed with each request already knows the kind, so the category is ignored when
    // building. Disposal destroys the whole node, not just the render component.
    m_AreaDrawingCachePool = New<RenderCache>(
        CacheTypeMaxCount, CacheElementMaxCount,
        [](const std::string& /*category*/, const RenderMaker& maker) { return maker ? maker() : Ref<AreaRender>(); },
        [](const Ref<AreaRender>& render) {
            if (render) {
                engine::Destroy(render->GetNode());
            }
        });
}

void AreaDrawingMgr::DeInitFactory()
{
    if (!m_AreaDrawingCachePool) {
        return;
    }
    m_AreaDrawingCachePool->ClearAll();
    m_AreaDrawingCachePool = nullptr;
}

} // namespace Q7::ScriptGame::City
