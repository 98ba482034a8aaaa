#include "core/module/ModuleMgr.h"

#include "core/log/D.h"
#include "core/module/ModuleConfig.h"
#include "core/singleton/SingletonConfig.h"
#include "core/values/TypeName.h"

namespace QEL {
namespace {

Logger Log()
{
    return D::G("Module");
}

std::string NameOf(const IModule& module)
{
    return SimpleTypeName(typeid(module));
}

/// The flag, if the module has one.
std::optional<bool> SetActiveIfActivable(IModule& module, bool active)
{
    auto* activable = dynamic_cast<IActivable*>(&module);
    if (!activable) {
        return std::nullopt;
    }
    activable->SetActive(active);
    return active;
}

} // namespace

void ModuleMgr::Register(IModule& module, bool isActive)
{
    try {
        Log().Log("register module: {0}", NameOf(module));
        AddModule(module);
        module.Init();
        const std::optional<bool> flag = SetActiveIfActivable(module, isActive);
        Log().Log("module init: {0}, {1}", flag, NameOf(module));
    } catch (...) {
        D::Exception();
    }
}

void ModuleMgr::UnRegister(IModule& module)
{
    try {
        Log().Log("unregister module: {0}", NameOf(module));
        SetActiveIfActivable(module, false);
        RemoveModule(module);
        module.DeInit();
    } catch (...) {
        D::Exception();
    }
}

bool ModuleMgr::IsRegistered(const IModule& module) const
{
    return std::ranges::any_of(m_Modules, [&module](const auto& entry) { return entry->Module.Get() == &module; });
}

std::vector<IModule*> ModuleMgr::Modules() const
{
    std::vector<IModule*> modules;
    modules.reserve(m_Modules.size());
    for (const auto& entry : m_Modules) {
        modules.push_back(entry->Module.Get());
    }
    return modules;
}

void ModuleMgr::CleanAll()
{
    // A copy, because owners unregister their sub-modules as they end.
    for (const auto& registration : std::vector(m_Modules)) {
        IModule& module = *registration->Module;
        if (!registration->IsCurrent || dynamic_cast<ISubModule*>(&module)) {
            continue;
        }
        try {
            SetActiveIfActivable(module, false);
            module.DeInit();
            Log().Log("unregister all module: {0}", NameOf(module));
        } catch (...) {
            D::Exception();
        }
    }
    for (const auto& registration : std::exchange(m_Modules, {})) {
        registration->IsCurrent = false;
    }
    m_ModuleEventDelegate.clear();
}

void ModuleMgr::AddRegistrar(const std::string& typeName, const std::string& methodName, Registrar registrar)
{
    m_Registrars[typeName][methodName] = std::move(registrar);
}

Task<bool> ModuleMgr::InvokeAssemblyModuleRegister()
{
    const Ptr<ModuleConfig> config = SingletonConfig<ModuleConfig>::I();
    for (const auto& [typeName, methodName] : config->ModuleInitFunc) {
        const auto type = m_Registrars.find(typeName);
        if (type == m_Registrars.end()) {
            D::Error("register module set failed: typeName = {0}", typeName);
        } else if (!type->second.contains(methodName)) {
            D::Error("register module set failed: TypeName = {0}, MethodName = {1}", typeName, methodName);
        } else {
            co_await type->second.at(methodName)();
        }
    }
    co_return true;
}

template <class... Events>
void ModuleMgr::Bind(const std::shared_ptr<Registration>& registration)
{
    const auto bind = [&](const std::type_info& event, void* implementation) {
        if (!implementation) {
            return;
        }
        Bindings& bindings = m_ModuleEventDelegate[&event];
        std::vector<Binding> extended = bindings ? *bindings : std::vector<Binding>();
        extended.push_back({registration, implementation});
        bindings = std::make_shared<std::vector<Binding>>(std::move(extended));
        Log().Log("register event, module: {0}, event: {1}", NameOf(*registration->Module), SimpleTypeName(event));
    };
    (bind(typeid(Events), dynamic_cast<Events*>(registration->Module.Get())), ...);
}

void ModuleMgr::AddModule(IModule& module)
{
    if (IsRegistered(module)) {
        return; // bound twice, it would get every event twice
    }
    m_Modules.push_back(std::make_shared<Registration>(Registration{&module}));
    Bind<IFrameUpdateEvent, IFrameLateUpdateEvent, IFrameOnGUIEvent, IApplicationPauseEvent, IAssetInitedEvent,
         ILoginEvent, IReconnectedEvent, ISceneLoadedEvent, IMapLoadedEvent>(m_Modules.back());
}

void ModuleMgr::RemoveModule(const IModule& module)
{
    std::erase_if(m_Modules, [&module](const auto& registration) {
        registration->IsCurrent = registration->Module.Get() != &module;
        return !registration->IsCurrent;
    });
    for (auto& [event, bindings] : m_ModuleEventDelegate) {
        std::vector<Binding> remaining = *bindings;
        std::erase_if(remaining, [](const Binding& binding) { return !binding.Of->IsCurrent; });
        bindings = std::make_shared<std::vector<Binding>>(std::move(remaining));
    }
}

void ModuleMgr::Relay(const std::type_info& event, bool log, std::optional<FormatArg> data,
                      const std::function<void(void*)>& call, std::source_location site)
{
    const auto found = m_ModuleEventDelegate.find(&event);
    if (found == m_ModuleEventDelegate.end()) {
        return;
    }
    const Bindings bindings = found->second;
    for (const Binding& binding : *bindings) {
        if (!binding.Of->IsCurrent) {
            continue;
        }
        try {
            call(binding.Interface);
        } catch (...) {
            D::Exception({}, std::current_exception(), site);
            continue;
        }
        if (log) {
            Log().Log({"on event, type: {0}, name: {1}{2}", site}, SimpleTypeName(event), NameOf(*binding.Of->Module),
                      data ? ", data: " + data->ToString() : "");
        }
    }
}

} // namespace QEL
