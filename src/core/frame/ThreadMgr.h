#pragma once

#include "base/object/Callback.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"

#include <mutex>
#include <vector>

namespace QEL {

/// Carries actions from any thread to the main one, where they run in order in the module's next update.
class ThreadMgr final : public SingletonModule<ThreadMgr>, public IFrameUpdateEvent
{
public:
    static void RunInMainThread(Action<> action);

    void Init() override {}

    /// Drops what is still queued: it was meant for the session that has ended.
    void DeInit() override;

    void Update(float dt) override;

private:
    std::vector<Action<>> TakeQueued();

    std::mutex m_Mutex;
    std::vector<Action<>> m_Queued;
};

} // namespace QEL
