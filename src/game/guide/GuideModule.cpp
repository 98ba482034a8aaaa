/*
 * Ties the guide systems to the log-in: the first scene load composes them, later loads just
 * inform the timeline manager, and DeInit takes them down. IsLogined guards both directions, so
 * the systems are neither built twice nor disposed before they exist. Disposal runs in the reverse
 * order of building.
 */
#include "game/guide/GuideModule.h"

#include "game/guide/GuideSystem.h"
#include "game/guide/GuideTriggerSystem.h"
#include "game/guide/timeline/GuideTimelineMgr.h"
#include "script/settings/ModuleSwitch.h"

namespace Q7::ScriptGame::Guide {

void GuideModule::OnSceneLoaded(const std::string& /*sceneName*/)
{
    // The reconnect flow enters the city again without a log-out: compose once per log-in.
    if (IsLogined) {
        GuideTimelineMgr::I().OnSceneReloaded();
        return;
    }
    ModuleSwitch::RegisterValueChangeCb(SwitchKey::GuideTriggerClose,
                                        {this, [this](bool close) { SetGuideTriggerSystemActive(!close); }}, false);
    // Read before CompositeRoot, which decides by this flag whether to make the trigger system.
    m_TriggerSystemClose = ModuleSwitch::Get(SwitchKey::GuideTriggerClose);
    CompositeRoot();
    IsLogined = true;
}

void GuideModule::CompositeRoot()
{
    // The switch is read once per log-in.
    ModuleSwitch::UnRegisterValueChangeCb(SwitchKey::GuideTriggerClose);
    GuideTimelineMgr::I().Init();
    m_GuideSystem = New<GuideSystem>();
    if (!m_TriggerSystemClose) {
        m_GuideTriggerSystem = New<GuideTriggerSystem>();
    }
}

void GuideModule::DisposeRoot()
{
    if (m_GuideTriggerSystem) {
        m_GuideTriggerSystem->DeInit();
        m_GuideTriggerSystem = nullptr;
    }
    if (m_GuideSystem) {
        m_GuideSystem->DeInit();
        m_GuideSystem = nullptr;
    }
    // Comes after GuideSystem::DeInit, which still calls DestroyTimeLine on this manager when it
    // stops an enabled forced guide.
    GuideTimelineMgr::I().DeInit();
}

void GuideModule::SetGuideTriggerSystemActive(bool active)
{
    // Asking for the state that already holds changes nothing: a running trigger system is kept,
    // and a missing one is not shut down again.
    m_TriggerSystemClose = !active;
    if (active) {
        if (!m_GuideTriggerSystem) {
            m_GuideTriggerSystem = New<GuideTriggerSystem>();
        }
    } else if (m_GuideTriggerSystem) {
        m_GuideTriggerSystem->DeInit();
        m_GuideTriggerSystem = nullptr;
    }
}

void GuideModule::DeInit()
{
    SingletonActivableModule::DeInit();
    if (IsLogined) {
        DisposeRoot();
        IsLogined = false;
    }
}

} // namespace Q7::ScriptGame::Guide
