/*
 * Keeps the registered plug-ins in one shared list and passes start, frames, focus and pause on to
 * them. Plug-ins are registered first; `Init` then makes a node whose component forwards the
 * engine's messages here. Actions queued from other threads wait under a mutex until the frame
 * update takes them out one by one.
 */
#include "core/sdkhost/SDKMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/java/Java.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace QEL {
namespace {

class SDKBehaviour final : public Component
{
    void Update() override { SDKMgr::Update(); }
    void OnApplicationFocus(bool focused) override { SDKMgr::AppFocusChange(focused); }
    void OnApplicationPause(bool paused) override { SDKMgr::AppPauseChange(paused); }
};

struct Host
{
    std::vector<Ptr<SDKBase>> PlugIns;
    Ref<Node> Root;
    JavaObject Context;

    // Guards `Actions` alone; the fields above belong to the main thread.
    std::mutex Mutex;
    std::deque<Action<>> Actions;

    std::optional<Action<>> TakeAction()
    {
        // The lock ends with the return, before the action runs. An action may therefore call
        // `RunOnMainThread`, which would otherwise lock this mutex a second time on the same
        // thread.
        const std::scoped_lock lock(Mutex);
        if (Actions.empty()) {
            return std::nullopt;
        }
        Action<> action = std::move(Actions.front());
        Actions.pop_front();
        return action;
    }
};

Host& State()
{
    return Immortal<Host>();
}

template <class... Args>
void TellPlugIns(void (SDKBase::*message)(Args...), Args... args)
{
    // By index, because a plug-in may register another.
    for (size_t i = 0; i < State().PlugIns.size(); ++i) {
        // The list is looked up anew for each call, since a registration may move its elements. A
        // plug-in added during `SDKInit` lands at the end and is started in the same pass,
        // whatever its `Order`.
        Guarded([&] { ((*State().PlugIns[i]).*message)(args...); });
    }
}

} // namespace

bool SDKMgr::RegisterSDK(const Ptr<SDKBase>& sdk)
{
    LogInfo("RegisterSDK... [" + sdk->IdentifyID + "]");
    if (std::ranges::find(State().PlugIns, sdk) != State().PlugIns.end()) {
        LogError("RegisterSDK BaseSDK [" + sdk->IdentifyID + "] Aready Registered!");
        return false;
    }
    State().PlugIns.push_back(sdk);
    return true;
}

void SDKMgr::KeepRegistered(const Ptr<SDKBase>& sdk)
{
    if (std::ranges::find(State().PlugIns, sdk) == State().PlugIns.end()) {
        State().PlugIns.push_back(sdk);
    }
}

std::vector<Ptr<SDKBase>> SDKMgr::PlugIns()
{
    return State().PlugIns;
}

void SDKMgr::RestorePlugIns(std::vector<Ptr<SDKBase>> plugIns)
{
    State().PlugIns = std::move(plugIns);
}

void SDKMgr::Init()
{
    // A second `Init` must not add another `SDKBehaviour`, or each frame would reach the plug-ins
    // twice.
    if (!State().Root) {
        State().Root = Node::Create("SDKRoot");
        State().Root->AddComponent<SDKBehaviour>();
        SceneManager::KeepAcrossLoads(State().Root);
    }
    // The answer is not used: the plug-ins start without an activity too, and then find `Context`
    // empty.
    PlatformInit();
    // Equal orders keep the order of registration: A with 1, B with 0 and C with 0 start as B, C,
    // A.
    std::ranges::stable_sort(State().PlugIns, {}, [](const Ptr<SDKBase>& sdk) { return sdk->Order; });
    TellPlugIns(&SDKBase::SDKInit);
}

bool SDKMgr::PlatformInit()
{
    LogInfo("SDKMgr InitAndroid...");
    State().Context = Java::CurrentActivity();
    if (!State().Context) {
        LogError("SDKMgr InitContext Faild! context == null!");
        return false;
    }
    LogInfo("SDKMgr InitAndroid...Success!");
    return true;
}

const JavaObject& SDKMgr::Context()
{
    return State().Context;
}

const Ref<Node>& SDKMgr::Root()
{
    return State().Root;
}

void SDKMgr::RunOnMainThread(Action<> action)
{
    const std::scoped_lock lock(State().Mutex);
    State().Actions.push_back(std::move(action));
}

void SDKMgr::Update()
{
    TellPlugIns(&SDKBase::SDKUpdate);
    while (const std::optional<Action<>> action = State().TakeAction()) {
        Guarded(*action);
    }
}

void SDKMgr::AppFocusChange(bool isFocus)
{
    TellPlugIns(&SDKBase::SDKAppFocusChange, isFocus);
}

void SDKMgr::AppPauseChange(bool isPause)
{
    TellPlugIns(&SDKBase::SDKAppPauseChange, isPause);
}

} // namespace QEL
