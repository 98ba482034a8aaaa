/*
 * Opens, shows, hides, closes and reuses widgets, each opening known by a fresh id. Opening takes
 * a container from the key's pool, or builds one with the registered factory and a loaded prefab,
 * and enters it under its id. A widget is visible only while its category is the current one and
 * its id is not on the hidden list. Closing removes the id and returns the container to the pool,
 * and disposing is what finally tears containers down. The driver handles the nodes' placement and
 * following, so `Init` must run before anything is opened.
 */
#include "game/kit/widget/UnifyWidgetMgr.h"

#include "base/log/Log.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "core/resource/ResourceMgr.h"
#include "core/values/TypeName.h"
#include "engine/scene/Node.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "script/common/IncrementalIdGenerator.h"
#include "ui/window/UIWnd.h"

#include <algorithm>

namespace Q7::ScriptGame {

namespace {

// Room made when a key's pool gets its first container. It is not a limit, and the pool can grow
// past it.
constexpr size_t kPoolReserve = 10;

} // namespace

void UnifyWidgetMgr::Init()
{
    m_Driver = New<UnifyWidgetRoot>();
    m_Driver->Init();
}

// `DisposeAll` comes first because closing a widget still uses the driver. Clearing `m_Driver` at
// the end is also what tells a pending `OpenAsync` that the manager has stopped.
void UnifyWidgetMgr::DeInit()
{
    DisposeAll();
    m_Containers.clear();
    m_ContainerPools.clear();
    m_HiddenList.clear();
    m_Categories.clear();
    m_Factories.clear();
    m_WorldSpaceList.clear();
    m_Layers.clear();
    m_CurWidgetCategory = WidgetCategory::None;
    if (m_Driver) {
        m_Driver->DeInit();
    }
    m_Driver = nullptr;
}

void UnifyWidgetMgr::Register(const WidgetKey& key, WidgetFactory factory, bool isWorldSpace, WidgetLayer layer)
{
    // The first registration of a key wins. A second one is logged and dropped whole, its space
    // and layer included.
    if (m_Factories.contains(key)) {
        D::I().Log("通用组件{0}服务{1},已经注册过了，请添加不同的serviceName区分", SimpleTypeName(*key.type),
                   key.serviceName);
        return;
    }
    m_Factories.emplace(key, std::move(factory));
    if (isWorldSpace) {
        m_WorldSpaceList.insert(key);
    }
    // Only layers other than `Middle` are stored, as `LayerOf` answers `Middle` for a key it does
    // not find.
    if (layer != WidgetLayer::Middle) {
        m_Layers.emplace(key, layer);
    }
}

WidgetLayer UnifyWidgetMgr::LayerOf(const WidgetKey& key) const
{
    const auto found = m_Layers.find(key);
    return found == m_Layers.end() ? WidgetLayer::Middle : found->second;
}

const WidgetFactory* UnifyWidgetMgr::FindFactory(const WidgetKey& key) const
{
    const auto found = m_Factories.find(key);
    if (found == m_Factories.end()) {
        D::I().Log("通用组件{0}没有服务{1},请给组件配置一个服务工厂告诉组件使用那些服务", SimpleTypeName(*key.type),
                   key.serviceName);
        return nullptr;
    }
    return &found->second;
}

// Hands out the container closed last, and removes it from the pool so that two openings cannot
// share it. Null tells the caller to build a new one.
Ptr<WidgetContainer> UnifyWidgetMgr::TakePooled(const WidgetKey& key)
{
    const auto pool = m_ContainerPools.find(key);
    if (pool == m_ContainerPools.end() || pool->second.empty()) {
        return nullptr;
    }
    Ptr<WidgetContainer> container = std::move(pool->second.back());
    pool->second.pop_back();
    return container;
}

// Fills `pair` only when it returns a container. The view's prefab is not loaded yet, because the
// caller chooses whether to wait for it.
Ptr<WidgetContainer> UnifyWidgetMgr::MakeContainer(const WidgetKey& key, WidgetPair& pair) const
{
    const WidgetFactory* factory = FindFactory(key);
    if (!factory) {
        return nullptr;
    }
    Ptr<WidgetContainer> container = New<WidgetContainer>(key);
    pair = (*factory)(*container);
    return container;
}

void UnifyWidgetMgr::Inject(const Ptr<WidgetContainer>& container, const WidgetPair& pair, const Ref<Node>& go)
{
    container->widget = pair.widget;
    container->view = pair.view;
    // A container without a node still gets its presenter and view, so it can be opened and
    // closed. The steps that need a node check for it and are skipped.
    if (!go) {
        return;
    }
    m_Driver->SetChild(go, IsWorldSpace(container->key), LayerOf(container->key));
    // The node stays inactive until `Show`, so it is not seen before it has its position and
    // content.
    go->SetActive(false);
    pair.view->InjectGameObject(go);
    container->go = go;
}

std::int64_t UnifyWidgetMgr::Open(const WidgetKey& key, Vector3 position, const Ptr<IUnifyWidgetPara>& para,
                                  WidgetCategory category, JumpAnim jumpAnim)
{
    Ptr<WidgetContainer> container = TakePooled(key);
    // A pooled container already has its presenter, view and node, so only a new one pays for the
    // factory and the prefab.
    if (!container) {
        WidgetPair pair;
        container = MakeContainer(key, pair);
        if (!container) {
            return 0;
        }
        Inject(container, pair, ResourceMgr::LoadGameObject(UIWnd::GetUIPrefabPath(pair.view->AssetPath())));
    }
    return OpenContainer(container, position, para, category, jumpAnim);
}

// The key and the record are taken by value because the coroutine can outlive the caller's
// arguments while it waits for the prefab.
Task<std::int64_t> UnifyWidgetMgr::OpenAsync(WidgetKey key, Vector3 position, Ptr<IUnifyWidgetPara> para,
                                             WidgetCategory category, JumpAnim jumpAnim)
{
    Ptr<WidgetContainer> container = TakePooled(key);
    if (!container) {
        WidgetPair pair;
        container = MakeContainer(key, pair);
        if (!container) {
            co_return 0;
        }
        const Ref<Node> go = co_await ResourceMgr::LoadGameObjectAsync(UIWnd::GetUIPrefabPath(pair.view->AssetPath()));
        if (!m_Driver) {
            // The manager was stopped while the template loaded.
            container->go = go;
            container->DeInit();
            co_return 0;
        }
        Inject(container, pair, go);
    }
    co_return OpenContainer(container, position, para, category, jumpAnim);
}

std::int64_t UnifyWidgetMgr::OpenContainer(const Ptr<WidgetContainer>& container, Vector3 position,
                                           const Ptr<IUnifyWidgetPara>& para, WidgetCategory category,
                                           JumpAnim jumpAnim)
{
    const std::int64_t id = IncrementalIdGenerator::I().GenId();
    // Both entries must exist before `ShowById` runs below, since it looks up the container and
    // the category by id.
    m_Containers[id] = container;
    m_Categories[id] = category;
    if (container->go) {
        m_Driver->InitPos(container->go, position, IsWorldSpace(container->key));
    }
    container->view->SetJumpAnimState(jumpAnim);
    if (para) {
        container->widget->OnOpen(para);
    } else {
        container->widget->OnOpen();
    }
    // The callback captures the id of this opening and replaces the one from the container's
    // earlier use, so a reused widget closes itself under its current id.
    container->widget->SetCloseCb({this, [this, id] { Close(id, false); }});
    // This shows the widget only if its category is current. Otherwise it is open but unseen, with
    // a valid id, until `CutCategory` selects its category.
    ShowById(id);
    return id;
}

WidgetContainer* UnifyWidgetMgr::OpenedContainer(std::int64_t id) const
{
    const auto found = m_Containers.find(id);
    return found == m_Containers.end() ? nullptr : found->second.Get();
}

void UnifyWidgetMgr::Show(WidgetContainer& container)
{
    // Skips a widget that is already shown, so `CutCategory` and `ShowWidget` can call this freely
    // without activating the view twice.
    if (!container.go || m_Driver->IsShown(container.go)) {
        return;
    }
    m_Driver->AddShown(container.go, IsWorldSpace(container.key));
    container.view->SetActive(true);
}

void UnifyWidgetMgr::Hide(WidgetContainer& container, bool isJumpAni)
{
    if (!container.go || !m_Driver->IsShown(container.go)) {
        return;
    }
    m_Driver->RemoveShown(container.go);
    // The jump state has to be set before the view is deactivated, so that it is in place when
    // `SetActive` runs.
    if (isJumpAni) {
        container.view->SetJumpAnimState(Vector3Int(1, 1, 1));
    }
    container.view->SetActive(false);
}

// The single gate for becoming visible: a hidden id, a closed id or one of another category is
// left as it is.
void UnifyWidgetMgr::ShowById(std::int64_t id)
{
    if (std::ranges::find(m_HiddenList, id) != m_HiddenList.end()) {
        return;
    }
    WidgetContainer* container = OpenedContainer(id);
    const auto category = m_Categories.find(id);
    if (container && category != m_Categories.end() && category->second == m_CurWidgetCategory) {
        Show(*container);
    }
}

void UnifyWidgetMgr::HideById(std::int64_t id)
{
    if (WidgetContainer* container = OpenedContainer(id)) {
        Hide(*container, false);
    }
}

// Unlike `HideById`, this keeps the widget hidden across category changes until `ShowWidget`. The
// check at the top keeps an id on the list at most once.
void UnifyWidgetMgr::HiddenWidget(std::int64_t id)
{
    if (std::ranges::find(m_HiddenList, id) != m_HiddenList.end()) {
        return;
    }
    HideById(id);
    m_HiddenList.push_back(id);
}

void UnifyWidgetMgr::ShowWidget(std::int64_t id)
{
    // Leaving the hidden list does not force the widget into view. If another category is current,
    // it appears when its own is next selected.
    if (std::erase(m_HiddenList, id) > 0) {
        ShowById(id);
    }
}

void UnifyWidgetMgr::CutCategory(WidgetCategory category)
{
    if (category == m_CurWidgetCategory) {
        return;
    }
    // Set before the loop, because `ShowById` compares each widget with the current category.
    m_CurWidgetCategory = category;
    // Walks a copy, since showing or hiding calls into views, and a widget opened or closed from
    // there would change the map during the loop. An id closed meanwhile is simply not found.
    for (const auto& [id, widgetCategory] : std::map(m_Categories)) {
        if (widgetCategory == category) {
            ShowById(id);
        } else {
            HideById(id);
        }
    }
}

void UnifyWidgetMgr::Close(std::int64_t id, bool isJumpAni)
{
    const auto found = m_Containers.find(id);
    if (found == m_Containers.end()) {
        return;
    }
    // Holds the container by its own pointer, because erasing the map entry below drops the map's
    // hold on it.
    const Ptr<WidgetContainer> container = found->second;
    if (container->go) {
        m_Driver->Forget(container->go);
    }
    // The id is removed before `OnClose` runs, so a second `Close` for it from inside that call
    // finds nothing and returns.
    m_Containers.erase(found);
    m_Categories.erase(id);
    std::erase(m_HiddenList, id);
    container->widget->OnClose();
    Hide(*container, isJumpAni);
    auto& pool = m_ContainerPools[container->key];
    if (pool.capacity() == 0) {
        pool.reserve(kPoolReserve);
    }
    pool.push_back(container);
    // Fired last, when the container is back in its pool, so a listener that opens the same key at
    // once can reuse it.
    EventMgr::I().FireEvent({}, TEventOnWidgetClose{.WidgetId = id});
}

// Closes the key's open widgets, which moves them into its pool, and then tears the whole pool
// down. The registration stays, so the key can be opened again.
void UnifyWidgetMgr::Dispose(const WidgetKey& key)
{
    // The ids are gathered first because `Close` erases from `m_Containers`, which would break a
    // loop over it.
    std::vector<std::int64_t> ids;
    for (const auto& [id, container] : m_Containers) {
        if (container->key == key) {
            ids.push_back(id);
        }
    }
    for (const std::int64_t id : ids) {
        Close(id, false);
    }
    const auto pool = m_ContainerPools.find(key);
    if (pool == m_ContainerPools.end()) {
        return;
    }
    for (const Ptr<WidgetContainer>& container : std::vector(pool->second)) {
        container->DeInit();
    }
    m_ContainerPools.erase(key);
}

// Works as `Dispose` does, for all keys. The closing pass must come first: it puts the open
// containers into the pools that the second pass tears down.
void UnifyWidgetMgr::DisposeAll()
{
    std::vector<std::int64_t> ids;
    for (const auto& [id, container] : m_Containers) {
        ids.push_back(id);
    }
    for (const std::int64_t id : ids) {
        Close(id, false);
    }
    m_Containers.clear();
    for (auto& [key, pool] : m_ContainerPools) {
        for (const Ptr<WidgetContainer>& container : pool) {
            container->DeInit();
        }
        pool.clear();
    }
    m_ContainerPools.clear();
}

// Like the target methods below, this does nothing for an id that is not open or a container
// without a node, so callers may use an id after its widget has closed.
void UnifyWidgetMgr::SetPos(std::int64_t id, Vector3 position)
{
    if (WidgetContainer* container = OpenedContainer(id); container && container->go) {
        m_Driver->SetPos(container->go, position, IsWorldSpace(container->key));
    }
}

void UnifyWidgetMgr::SetFollowTarget(std::int64_t id, FollowTarget target)
{
    if (WidgetContainer* container = OpenedContainer(id); container && container->go) {
        m_Driver->SetFollowTarget(container->go, std::move(target));
    }
}

void UnifyWidgetMgr::RemoveFollowTarget(std::int64_t id)
{
    if (WidgetContainer* container = OpenedContainer(id); container && container->go) {
        m_Driver->RemoveFollowTarget(container->go);
    }
}

void UnifyWidgetMgr::SetSurroundTarget(std::int64_t id, Vector3 centre)
{
    // The space comes from the registration: a hidden world-space widget is not in the driver's lists.
    if (WidgetContainer* container = OpenedContainer(id); container && container->go) {
        m_Driver->SetSurroundTarget(container->go, centre, IsWorldSpace(container->key));
    }
}

void UnifyWidgetMgr::RemoveSurroundTarget(std::int64_t id)
{
    if (WidgetContainer* container = OpenedContainer(id); container && container->go) {
        m_Driver->RemoveSurroundTarget(container->go);
    }
}

// The pointer is good only for this opening. After `Close` the same presenter goes to the pool and
// may serve another id, so look it up again rather than keep it.
IUnifyWidget* UnifyWidgetMgr::GetWidget(std::int64_t id) const
{
    const WidgetContainer* container = OpenedContainer(id);
    return container ? container->widget : nullptr;
}

Ref<Node> UnifyWidgetMgr::GetBubbleGameObject(std::int64_t id) const
{
    const WidgetContainer* container = OpenedContainer(id);
    return container ? container->go : Ref<Node>();
}

// Counts only closed containers waiting for reuse, not open ones. A key that has never had a pool
// gives 0.
size_t UnifyWidgetMgr::PooledCount(const WidgetKey& key) const
{
    const auto pool = m_ContainerPools.find(key);
    return pool == m_ContainerPools.end() ? 0 : pool->second.size();
}

} // namespace Q7::ScriptGame
