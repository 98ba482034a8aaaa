#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"
#include "game/city/operate/ICityEntityOperate.h"

#include <functional>
#include <vector>

namespace Q7::ScriptGame::City {

/// Starts the operations of city entities and keeps each until it reports that it is complete. The entity manager
/// registers it and switches it with itself. Main thread only.
class CityEntityOperateMgr final : public QEL::SingletonActivableSubModule<CityEntityOperateMgr>,
                                   public QEL::IFrameUpdateEvent
{
public:
    /// Makes an operation; the menu's buttons name their class through this.
    using OperateType = std::function<Ptr<ICityEntityOperate>()>;

    template <class T>
    static OperateType TypeOf()
    {
        return [] { return Ptr<ICityEntityOperate>(base::New<T>()); };
    }

    void Init() override;
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void Update(float dt) override;

    /// The started operation; none when the type makes none. The operation is listed before it starts.
    Ptr<ICityEntityOperate> Create(const Ref<RCityEntity>& entity, const OperateType& type,
                                   const Ptr<base::Object>& data = nullptr);
    /// Pauses and ends the operation; the list keeps it.
    static void Destroy(ICityEntityOperate& operate);

    int Count() const { return static_cast<int>(m_Operates.size()); }

private:
    std::vector<Ptr<ICityEntityOperate>> m_Operates;
};

} // namespace Q7::ScriptGame::City
