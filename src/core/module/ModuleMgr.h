#pragma once

#include "base/text/FormatArg.h"
#include "core/module/IModule.h"
#include "core/module/ModuleEvents.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <unordered_map>
#include <vector>

namespace QEL {

/// Starts and ends the long-lived managers, and relays frame and life-cycle events to them in the order of their
/// registration. What a module throws is logged and never reaches the caller. Main thread only.
class ModuleMgr final : public Singleton<ModuleMgr>
{
public:
    using Registrar = std::function<Task<bool>()>;

    /// Binds the module's event interfaces, initialises it and, if it is activable, sets it active or not.
    /// The module must be an `Object`; the manager shares in owning it.
    void Register(IModule& module, bool isActive = true);
    void UnRegister(IModule& module);
    bool IsRegistered(const IModule& module) const;
    /// The modules registered now, in the order of their registration.
    std::vector<IModule*> Modules() const;

    /// Ends every module but the sub-modules, which are left to their owners, and forgets them all.
    void CleanAll();

    /// Makes a registration function known under the names by which `ModuleConfig` may call for it.
    void AddRegistrar(const std::string& typeName, const std::string& methodName, Registrar registrar);

    /// Runs the registration functions that `ModuleConfig` lists, one after the other.
    Task<bool> InvokeAssemblyModuleRegister();

    /// Relays an event to the modules that are registered now, skipping any that is unregistered before its turn.
    template <class Event>
        requires std::is_invocable_v<decltype(Event::Handler), Event*>
    void OnEvent(bool log = true)
    {
        Relay(typeid(Event), log, std::nullopt, [](void* module) { (static_cast<Event*>(module)->*Event::Handler)(); });
    }

    template <class Event, class Data>
        requires std::is_invocable_v<decltype(Event::Handler), Event*, const Data&>
    void OnEvent(const Data& data, bool log = true)
    {
        Relay(typeid(Event), log, FormatArg(data),
              [&data](void* module) { (static_cast<Event*>(module)->*Event::Handler)(data); });
    }

private:
    struct Registration
    {
        Ptr<IModule> Module;
        bool IsCurrent = true;
    };

    struct Binding
    {
        std::shared_ptr<Registration> Of;
        void* Interface = nullptr;
    };

    // A list is replaced, never changed, so that a relay can hold on to the one it started with: a module registered
    // or unregistered by a handler would otherwise break the walk, and the modules after it would miss the event.
    using Bindings = std::shared_ptr<const std::vector<Binding>>;

    void AddModule(IModule& module);
    void RemoveModule(const IModule& module);
    template <class... Events>
    void Bind(const std::shared_ptr<Registration>& registration);
    void Relay(const std::type_info& event, bool log, std::optional<FormatArg> data,
               const std::function<void(void*)>& call, std::source_location site = std::source_location::current());

    std::vector<std::shared_ptr<Registration>> m_Modules;
    std::unordered_map<const std::type_info*, Bindings> m_ModuleEventDelegate;
    std::map<std::string, std::map<std::string, Registrar>> m_Registrars;
};

} // namespace QEL
