#include "sandbox/Sandbox.h"

#include "base/files/Directory.h"
#include "base/files/TemporaryFolder.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/city/CityService.h"
#include "sandbox/content/ContentService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"
#include "sandbox/services/EntranceService.h"
#include "sandbox/services/LogStoreService.h"
#include "sandbox/services/NameService.h"
#include "sandbox/services/PanicService.h"
#include "sandbox/services/PayService.h"
#include "sandbox/services/RecordStreamService.h"
#include "sandbox/time/ServerClock.h"

namespace sandbox {

Sandbox::Sandbox(SandboxOptions options)
    : m_Options(std::move(options)),
      m_Clock(std::make_unique<ServerClock>()),
      m_Game(std::make_unique<GameHost>()),
      m_Http(std::make_unique<HttpHost>())
{
    if (m_Options.DataFolder.empty()) {
        m_TemporaryData = std::make_unique<TemporaryFolder>();
        m_Options.DataFolder = m_TemporaryData->Root();
    }
    Directory::Create(m_Options.DataFolder);
    AddServices();
}

Sandbox::~Sandbox()
{
    m_Http->Stop();
    m_Game->Stop();
    // A service may use those before it.
    while (!m_Services.empty()) {
        m_Services.pop_back();
    }
}

void Sandbox::AddServices()
{
    Add<ContentService>();
    Add<NameService>();
    Add<EntranceService>();
    Add<CollectorService>();
    Add<RecordStreamService>();
    Add<LogStoreService>();
    Add<PanicService>();
    Add<AccountService>();
    Add<LoginService>();
    Add<ChatService>();
    Add<PayService>();
    if (!m_Options.ContentFolder.empty()) {
        Add<CityService>();
    }
}

} // namespace sandbox
