#include "sandbox/ClientSettingsFor.h"

#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/CollectorService.h"

namespace sandbox {

QEL::ClientSettings ClientSettingsFor(const Sandbox& sandbox)
{
    QEL::ClientSettings settings;
    settings.SetNameService(sandbox.Http().Url());
    settings.ServerPublicKey = sandbox.Game().PublicKey();
    settings.LogSecretKey = sandbox.Get<CollectorService>().SigningKey;
    return settings;
}

} // namespace sandbox
