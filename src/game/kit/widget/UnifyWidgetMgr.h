#pragma once

#include "base/math/Vector3.h"
#include "core/module/SingletonModule.h"
#include "engine/tasks/Task.h"
#include "game/kit/widget/WidgetContainer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Q7::ScriptGame {

class UnifyWidgetRoot;

/// The one way that features show widgets over things in the world. A feature opens a widget class in a style at a
/// world position, gets an id (0: nothing opened), and moves, hides and closes the widget by it. Closed widgets wait in
/// a pool of their key. Only the widgets of the current category are shown. Main thread only.
///
///     const auto id = UnifyWidgetMgr::I().Open<UnifyIconBubble>(hut->Position(), "StyleYellow", para);
///     UnifyWidgetMgr::I().Close(id);
class UnifyWidgetMgr final : public SingletonActivableSubModule<UnifyWidgetMgr>
{
public:
    using FollowTarget = std::function<Vector3()>;

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }

    template <class T>
    void RegisterType(WidgetFactory factory, bool isWorldSpace = false)
    {
        RegisterType<T>(std::move(factory), "", isWorldSpace);
    }
    /// A second registration of a key is logged and ignored.
    template <class T>
    void RegisterType(WidgetFactory factory, const std::string& serviceName, bool isWorldSpace = false)
    {
        Register({&typeid(T), serviceName}, std::move(factory), isWorldSpace);
    }
    /// Keeps a name from turning into the flag.
    template <class T>
    void RegisterType(WidgetFactory factory, const char* serviceName, bool isWorldSpace = false)
    {
        RegisterType<T>(std::move(factory), std::string(serviceName), isWorldSpace);
    }
    /// A menu stands on the screen-space canvas in front of every bubble, so that nothing that floats over the
    /// world covers its buttons or takes their taps.
    template <class T>
    void RegisterMenuType(WidgetFactory factory, const std::string& serviceName)
    {
        Register({&typeid(T), serviceName}, std::move(factory), false, WidgetLayer::Top);
    }
    /// A world-space style drawn behind the other world-space widgets, as the icons over the workers, who walk up to
    /// the signs of the buildings and must not cover them.
    template <class T>
    void RegisterBackType(WidgetFactory factory, const std::string& serviceName)
    {
        Register({&typeid(T), serviceName}, std::move(factory), true, WidgetLayer::Back);
    }

    /// 0 when the key has no factory.
    template <class T>
    std::int64_t Open(Vector3 position, const std::string& serviceName = "", const Ptr<IUnifyWidgetPara>& para = {},
                      WidgetCategory category = WidgetCategory::City, JumpAnim jumpAnim = {})
    {
        return Open({&typeid(T), serviceName}, position, para, category, jumpAnim);
    }
    template <class T>
    Task<std::int64_t> OpenAsync(Vector3 position, std::string serviceName = "", Ptr<IUnifyWidgetPara> para = {},
                                 WidgetCategory category = WidgetCategory::City, JumpAnim jumpAnim = {})
    {
        return OpenAsync(WidgetKey{&typeid(T), std::move(serviceName)}, position, std::move(para), category, jumpAnim);
    }
    template <class T>
    void Dispose(const std::string& serviceName = "")
    {
        Dispose(WidgetKey{&typeid(T), serviceName});
    }

    std::int64_t Open(const WidgetKey& key, Vector3 position, const Ptr<IUnifyWidgetPara>& para,
                      WidgetCategory category, JumpAnim jumpAnim);
    Task<std::int64_t> OpenAsync(WidgetKey key, Vector3 position, Ptr<IUnifyWidgetPara> para, WidgetCategory category,
                                 JumpAnim jumpAnim);
    /// An id that is not open: nothing.
    void Close(std::int64_t id, bool isJumpAni = false);
    void Dispose(const WidgetKey& key);
    void DisposeAll();
    /// Shows the widgets of the category and hides all others, unless it is the current one.
    void CutCategory(WidgetCategory category);

    bool IsOpened(std::int64_t id) const { return m_Containers.contains(id); }
    void SetPos(std::int64_t id, Vector3 position);
    void SetFollowTarget(std::int64_t id, FollowTarget target);
    void RemoveFollowTarget(std::int64_t id);
    void SetSurroundTarget(std::int64_t id, Vector3 centre);
    void RemoveSurroundTarget(std::int64_t id);
    /// None when the id is not open.
    Ref<engine::Node> GetBubbleGameObject(std::int64_t id) const;
    /// The presenter of an open widget; none when the id is not open.
    IUnifyWidget* GetWidget(std::int64_t id) const;
    /// Hides the widget until `ShowWidget`, whatever the category does meanwhile.
    void HiddenWidget(std::int64_t id);
    void ShowWidget(std::int64_t id);

    /// The number of containers waiting for reuse under a key.
    size_t PooledCount(const WidgetKey& key) const;
    size_t RegisteredCount() const { return m_Factories.size(); }
    size_t WorldSpaceCount() const { return m_WorldSpaceList.size(); }
    const Ptr<UnifyWidgetRoot>& Driver() const { return m_Driver; }

private:
    void Register(const WidgetKey& key, WidgetFactory factory, bool isWorldSpace,
                  WidgetLayer layer = WidgetLayer::Middle);
    bool IsWorldSpace(const WidgetKey& key) const { return m_WorldSpaceList.contains(key); }
    WidgetLayer LayerOf(const WidgetKey& key) const;
    const WidgetFactory* FindFactory(const WidgetKey& key) const;
    Ptr<WidgetContainer> TakePooled(const WidgetKey& key);
    Ptr<WidgetContainer> MakeContainer(const WidgetKey& key, WidgetPair& pair) const;
    void Inject(const Ptr<WidgetContainer>& container, const WidgetPair& pair, const Ref<engine::Node>& go);
    std::int64_t OpenContainer(const Ptr<WidgetContainer>& container, Vector3 position,
                               const Ptr<IUnifyWidgetPara>& para, WidgetCategory category, JumpAnim jumpAnim);
    WidgetContainer* OpenedContainer(std::int64_t id) const;
    void Show(WidgetContainer& container);
    void Hide(WidgetContainer& container, bool isJumpAni);
    void ShowById(std::int64_t id);
    void HideById(std::int64_t id);

    std::map<std::int64_t, Ptr<WidgetContainer>> m_Containers;
    std::map<std::int64_t, WidgetCategory> m_Categories;
    std::vector<std::int64_t> m_HiddenList;
    std::unordered_map<WidgetKey, std::vector<Ptr<WidgetContainer>>, WidgetKeyHash> m_ContainerPools;
    std::unordered_map<WidgetKey, WidgetFactory, WidgetKeyHash> m_Factories;
    std::unordered_set<WidgetKey, WidgetKeyHash> m_WorldSpaceList;
    /// The keys of the layers other than the middle one.
    std::unordered_map<WidgetKey, WidgetLayer, WidgetKeyHash> m_Layers;
    Ptr<UnifyWidgetRoot> m_Driver;
    WidgetCategory m_CurWidgetCategory = WidgetCategory::None;
};

} // namespace Q7::ScriptGame
