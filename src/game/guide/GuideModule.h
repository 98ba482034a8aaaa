#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "game/Fwd.h"

#include <string>

namespace Q7::ScriptGame::Guide {

class GuideSystem;
class GuideTriggerSystem;

/// Composes the guide system, and the trigger system unless the developer switch closes it, when the city is first
/// entered after a log-in; disposes them at log-out.
class GuideModule final : public QEL::SingletonActivableModule<GuideModule>, public QEL::ISceneLoadedEvent
{
public:
    void DeInit() override;
    void SetActive(bool /*active*/) override {}
    void OnSceneLoaded(const std::string& sceneName) override;

    void CompositeRoot();
    void DisposeRoot();
    /// On (true) the trigger system runs.
    void SetGuideTriggerSystemActive(bool active);

    bool IsLogined = false;
    const Ptr<GuideSystem>& System() const { return m_GuideSystem; }
    const Ptr<GuideTriggerSystem>& TriggerSystem() const { return m_GuideTriggerSystem; }

private:
    friend class QEL::Singleton<GuideModule>;
    GuideModule() = default;

    Ptr<GuideSystem> m_GuideSystem;
    Ptr<GuideTriggerSystem> m_GuideTriggerSystem;
    bool m_TriggerSystemClose = false;
};

} // namespace Q7::ScriptGame::Guide
