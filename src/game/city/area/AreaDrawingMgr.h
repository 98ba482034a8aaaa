#pragma once

#include "base/containers/OrderedMap.h"
#include "core/module/SingletonModule.h"
#include "core/pool/CachePool.h"
#include "engine/scene/Node.h"
#include "game/Fwd.h"
#include "game/city/area/AreaRender.h"

#include <string>
#include <typeinfo>

namespace Q7::ScriptGame::City {

/// The named outlines of the city, each an area render on a node of its own under one root that outlives scene loads.
/// Renders are made by kind and pooled when destroyed, so an outline made again reuses its node and mesh. Main thread.
///
///     auto* contour = AreaDrawingMgr::I().GetOrCreate<AreaRenderContour>("GatherFocusContour");
///     contour->SetInfoByPlaceInfos(footprints);
///     contour->SetActive(true);
class AreaDrawingMgr final : public QEL::SingletonActivableModule<AreaDrawingMgr>
{
public:
    static constexpr int CacheTypeMaxCount = 2;
    static constexpr int CacheElementMaxCount = 3;

    void Init() override;
    void DeInit() override;
    /// Every registered render follows, whatever each asked for last.
    void SetActive(bool isActive) override;

    void RefreshAll();

    /// None when nothing, or something of another kind, is registered under the name.
    template <class T>
    Ref<T> Get(const std::string& name) const
    {
        const Ref<AreaRender>* found = m_AreaRenderDict.Find(name);
        return found && *found ? Ref<T>(dynamic_cast<T*>(found->Get())) : Ref<T>();
    }

    template <class T>
    Ref<T> GetOrCreate(const std::string& name, const Ref<engine::Node>& parentNode = nullptr)
    {
        const Ref<T> present = Get<T>(name);
        return present ? present : CreateAreaRender<T>(name, parentNode);
    }

    /// None, with an error, when the name is taken.
    template <class T>
    Ref<T> CreateAreaRender(const std::string& name, const Ref<engine::Node>& parentNode = nullptr)
    {
        const Ref<AreaRender> render = CreateAreaRender(name, parentNode, typeid(T).name(), &MakeRender<T>);
        return render ? Ref<T>(dynamic_cast<T*>(render.Get())) : Ref<T>();
    }

    void Destroy(const std::string& name);
    void DestroyAreaRender(const Ref<AreaRender>& areaRender);

    const Ref<engine::Node>& Root() const { return m_AreaDrawingRoot; }

private:
    using RenderMaker = Ref<AreaRender> (*)();
    using RenderCache = QEL::CachePool<Ref<AreaRender>, RenderMaker, std::string>;

    template <class T>
    static Ref<AreaRender> MakeRender()
    {
        return NewAreaRenderObject<T>();
    }
    /// An empty node with a component of the kind; its creation step runs as it is added.
    template <class T>
    static Ref<AreaRender> NewAreaRenderObject()
    {
        return engine::Node::Create("AreaRender")->AddComponent<T>();
    }

    Ref<AreaRender> CreateAreaRender(const std::string& name, const Ref<engine::Node>& parentNode,
                                     const std::string& category, RenderMaker maker);
    void InitFactory();
    void DeInitFactory();

    Ref<engine::Node> m_AreaDrawingRoot;
    OrderedMap<std::string, Ref<AreaRender>> m_AreaRenderDict;
    Ptr<RenderCache> m_AreaDrawingCachePool;
};

} // namespace Q7::ScriptGame::City
