#include "net/connection/NetMgr.h"

#include "engine/loop/Lifecycle.h"
#include "net/connection/NetConnector.h"
#include "net/connection/NetMsgMgr.h"
#include "net/messages/MessageMgr.h"

namespace QEL {

void NetMgr::Init()
{
    Lifecycle::Quitting().Add(this, &NetMgr::DestroyConnector);
}

void NetMgr::DeInit()
{
    Lifecycle::Quitting().RemoveAll(this);
    // An attempt that went on would fill the queue again, and nobody would end its thread at quit.
    if (m_NetConnector) {
        m_NetConnector->Shutdown();
    }
    NetMsgMgr::DeInit();
}

void NetMgr::Update(float /*dt*/)
{
    NetMsgMgr::Update();
    MessageMgr::EndOverdueWaits();
}

const Ptr<NetConnector>& NetMgr::CreateConnector(std::string name)
{
    DestroyConnector();
    m_NetConnector = New<NetConnector>(std::move(name));
    return m_NetConnector;
}

void NetMgr::DestroyConnector()
{
    if (const Ptr<NetConnector> connector = std::exchange(m_NetConnector, nullptr)) {
        Guarded([&] { connector->Shutdown(); });
    }
}

} // namespace QEL
