#pragma once

#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "net/Fwd.h"

#include <string>

namespace QEL {

/// Owns the one connector, and hands out received messages in its frame update. Main thread only.
class NetMgr final : public SingletonModule<NetMgr>, public IFrameUpdateEvent
{
public:
    void Init() override;
    void DeInit() override;
    void Update(float dt) override;

    /// Destroys the one before.
    const Ptr<NetConnector>& CreateConnector(std::string name);
    void DestroyConnector();
    /// Null while there is none.
    const Ptr<NetConnector>& GetConnector() const { return m_NetConnector; }

private:
    Ptr<NetConnector> m_NetConnector;
};

} // namespace QEL
