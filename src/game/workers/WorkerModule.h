#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <map>
#include <string>

namespace Q7::ScriptGame::Worker {

class WorkerDialogBubbleSystem;
class WorkerJobCommandCtr;
class WorkerMarchLineSystem;
class WorkerMealCmdCtr;
class WorkerPathOptimizeSystem;
class WorkerSleepCmdCtr;
class WorkerWorkBubbleSystem;

/// The switchable systems of the worker module.
enum class SystemType : int32_t
{
    DialogBubbleSystem = 0,
};

/// Composes the worker systems at the first scene load after a log-in, once the city's workers exist, and tears them
/// down at log-out. A reconnect's scene load keeps them. Main thread only.
class WorkerModule final : public QEL::SingletonActivableModule<WorkerModule>, public QEL::ISceneLoadedEvent
{
public:
    void Init() override;
    /// Disposes the systems in the reverse order; nothing when none are composed.
    void DeInit() override;
    void SetActive(bool active) override { m_IsActive = active; }
    void OnSceneLoaded(const std::string& sceneName) override;

    /// Switches the workers' chatter; the tutorial turns it off for some steps. Nothing before the systems exist.
    void DialogBubbleSystemActive(bool active);

    bool IsLogined = false;
    bool IsSystemActive(SystemType type) const;
    const Ptr<WorkerMarchLineSystem>& MarchLineSystem() const { return m_WorkerMarchLineSystem; }
    const Ptr<WorkerWorkBubbleSystem>& WorkBubbleSystem() const { return m_WorkerWorkBubbleSystem; }
    const Ptr<WorkerDialogBubbleSystem>& DialogBubbleSystem() const { return m_WorkerDialogBubbleSystem; }

private:
    void ComposeSystems();
    void DisposeSystems();

    std::map<SystemType, bool> m_SystemActivityMap;
    Ptr<WorkerPathOptimizeSystem> m_WorkerPathOptimizeSystem;
    Ptr<WorkerJobCommandCtr> m_WorkerJobCommandCtr;
    Ptr<WorkerMealCmdCtr> m_WorkerMealCmdCtr;
    Ptr<WorkerSleepCmdCtr> m_WorkerSleepCmdCtr;
    Ptr<WorkerMarchLineSystem> m_WorkerMarchLineSystem;
    Ptr<WorkerWorkBubbleSystem> m_WorkerWorkBubbleSystem;
    Ptr<WorkerDialogBubbleSystem> m_WorkerDialogBubbleSystem;
};

} // namespace Q7::ScriptGame::Worker
