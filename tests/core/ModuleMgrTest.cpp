/*
 * Registers probe modules with the module manager and compares the order of their calls with an
 * expected trace. A probe appends its letter and the name of the call to one global string, then
 * runs a hook with which a test can throw or change the registrations in the middle of a relay.
 * The probes are singletons, so the fixture clears hooks and trace after each test.
 */
#include "core/module/ModuleMgr.h"

#include "core/module/ModuleConfig.h"
#include "core/module/SingletonModule.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/tasks/Wait.h"
#include "support/core/CoreTest.h"

namespace QEL {
namespace {

std::string g_Trace;

// The letter is part of the type, so each letter is a singleton of its own. Kind decides whether
// the manager sees a module or a sub module.
template <char Name, class Kind = IModule>
struct Probe : SingletonActivableModule<Probe<Name, Kind>, Kind>, ILoginEvent, ISceneLoadedEvent
{
    // The note is written before the hook runs, so a call whose hook throws still shows in the
    // trace. A name without a hook gets an empty one.
    void Note(const std::string& what)
    {
        g_Trace += Name + what + " ";
        Hooks[what]();
    }
    void Init() override { Note("init"); }
    void DeInit() override { Note("end"); }
    // The state is set inside the condition, hence before the note and its hook.
    void SetActive(bool active) override { Note((this->m_IsActive = active) ? "on" : "off"); }
    void OnLoginSucceed() override { Note("login"); }
    void OnSceneLoaded(const std::string& sceneName) override { Note(sceneName); }

    std::map<std::string, Action<>> Hooks;
};

using A = Probe<'a'>;
using B = Probe<'b'>;
using C = Probe<'c'>;
using Sub = Probe<'s', ISubModule>;

class Modules : public test::CoreTest
{
protected:
    // The probes are singletons: what a test hooked onto them goes with it.
    ~Modules() override
    {
        for (std::map<std::string, Action<>>* hooks : {&A::I().Hooks, &B::I().Hooks, &C::I().Hooks, &Sub::I().Hooks}) {
            hooks->clear();
        }
        g_Trace.clear();
    }

    // Hands out the trace and empties it, so the next check sees just what came after.
    static std::string TakeTrace() { return std::exchange(g_Trace, {}); }

    ModuleMgr& Manager = ModuleMgr::I();
};

TEST_F(Modules, EventsReachActiveAndInactiveModulesInOrderDespiteAFailure)
{
    Manager.Register(A::I());
    Manager.Register(B::I(), false);
    Manager.Register(C::I());
    EXPECT_EQ(TakeTrace(), "ainit aon binit boff cinit con ");

    // The second of three modules throws. The error is logged and the third is still reached; the
    // count of 2 further down covers the two modules that came through.
    B::I().Hooks["City"] = [] { throw std::runtime_error("boom"); };
    test::ExpectError("boom");
    Manager.OnEvent<ISceneLoadedEvent>("City");
    EXPECT_EQ(TakeTrace(), "aCity bCity cCity ");
    EXPECT_EQ(Log.Count("[OnEvent] on event, type: ISceneLoadedEvent, name: Probe, data: City"), 2);
}

TEST_F(Modules, ARelayWalksThoseRegisteredAtItsStartAndStillThere)
{
    Manager.Register(A::I());
    Manager.Register(B::I());
    Manager.Register(C::I());
    // During the relay A adds a module and removes one. The new one misses this login but hears
    // the next event; B is gone before its turn and does not hear it.
    A::I().Hooks["login"] = [this] {
        Sub::I().Register();
        Manager.UnRegister(B::I());
    };
    TakeTrace();

    Manager.OnEvent<ILoginEvent>();
    EXPECT_EQ(TakeTrace(), "alogin sinit son boff bend clogin ");
    Manager.OnEvent<ISceneLoadedEvent>("X");
    EXPECT_EQ(TakeTrace(), "aX cX sX ");
}

TEST_F(Modules, CleanAllLeavesSubModulesToTheirOwnersAndSurvivesAFailure)
{
    // A owns the sub module: it registers it in its init and removes it in its end, before it
    // throws. That gives "soff send" inside A's end, and B is still cleaned up afterwards.
    A::I().Hooks["init"] = [] { Sub::I().Register(); };
    A::I().Hooks["end"] = [] {
        Sub::I().UnRegister();
        throw std::runtime_error("boom");
    };
    Manager.Register(A::I());
    Manager.Register(B::I());
    // This sub module has no owner to remove it. CleanAll does not end it, yet the login sent
    // afterwards no longer reaches it, so no "t" appears in the trace.
    Probe<'t', ISubModule>::I().Register();
    TakeTrace();

    test::ExpectError("[CleanAll]");
    Manager.CleanAll();
    Manager.OnEvent<ILoginEvent>();
    EXPECT_EQ(TakeTrace(), "aoff aend soff send boff bend ");
}

Task<bool> RegisterLater(IModule* module)
{
    // The registration comes a frame after the start, so registrars running side by side would
    // both register in the same frame.
    co_await NextFrame();
    ModuleMgr::I().Register(*module);
    co_return true;
}

TEST_F(Modules, RegistrarsRunOneAfterTheOtherAndUnknownOnesAreSkipped)
{
    const Ptr<ModuleConfig> config = New<ModuleConfig>();
    // Entries run in the order of this list, B before A. An unknown type and an unknown method
    // between them each log an error and stop nothing.
    config->ModuleInitFunc = {{"Game", "B"}, {"Lost", "A"}, {"Game", "Lost"}, {"Game", "A"}};
    Resources->Add("Assets/Q7/Res/Config/ModuleConfig.asset", config);
    Manager.AddRegistrar("Game", "A", [] { return RegisterLater(&A::I()); });
    Manager.AddRegistrar("Game", "B", [] { return RegisterLater(&B::I()); });
    test::ExpectError("register module set failed: typeName = Lost");
    test::ExpectError("register module set failed: TypeName = Game, MethodName = Lost");

    const Task<bool> task = Manager.InvokeAssemblyModuleRegister();
    // One frame completes B alone. A's registrar does not start until B's has finished.
    Step();
    EXPECT_EQ(TakeTrace(), "binit bon ");
    EXPECT_TRUE(Await(task));
    EXPECT_EQ(TakeTrace(), "ainit aon ");
}

} // namespace
} // namespace QEL
