#pragma once

#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "map/Fwd.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QEL::Map {

/// A scene component that refreshes itself when the map's detail level changes. It is in the registry while it
/// lives and is not in its pool. Main thread.
class LodBase : public Component
{
public:
    void Awake() override { EnableHandler(true); }
    void OnDestroy() override { EnableHandler(false); }
    void OnSpawn() { EnableHandler(true); }
    void OnDespawn() { EnableHandler(false); }

    void EnableHandler(bool enable);
    /// Refreshes for the present detail level.
    virtual void UpdateLod() {}

private:
    bool mHandlerRegistered = false;
};

/// The registry of detail-level handlers. When the map's level changes, a routine refreshes them from the newest to
/// the oldest, at most 201 a frame, so that a change never costs one long frame. Main thread.
class LodMgr : public Object
{
public:
    static constexpr const char* ConstStrUpdateLodCoroutine = "UpdateLodCoroutine";
    static constexpr int kHandlersPerFrame = 201;

    static LodMgr& Instance();
    static LodMgr& GetInstance() { return Instance(); }
    /// Where the map's current detail level is read; the map front end installs it. Without it the level is -1.
    static void SetCurrentLodSource(std::function<int32_t()> source);

    void RegisterLodHandler(const Ref<LodBase>& handler);
    void UnRegisterLodHandler(const Ref<LodBase>& handler);
    /// A new level restarts the refresh; the first sight of a level with handlers only records it.
    bool CheckUpdateLod();
    /// Marks the present level as handled.
    void ReSetOldLodWidth() { m_OldLod = m_CurLod; }

    size_t handlerCount() const { return m_Handlers.size(); }
    /// Forgets the handlers and the levels, and stops the refresh.
    void Reset();

private:
    Routine UpdateLod();

    int32_t m_CurLod = -1;
    int32_t m_OldLod = -1;
    int32_t index = -1;
    std::vector<Ref<LodBase>> m_Handlers;
};

} // namespace QEL::Map
