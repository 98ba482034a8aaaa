/*
 * Runs the start-up hooks of the SDK helpers and then those of the single service proxies, keeping
 * no state of its own.
 */
#include "online/Bootstrap.h"

#include "online/analytics/AdjustAnalyticsProxy.h"
#include "online/analytics/FacebookAnalyticsProxy.h"
#include "online/analytics/FirebaseAnalyticsProxy.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/analytics/SDKDebug.h"
#include "online/share/SDKShare.h"
#include "online/support/AIHelpMgr.h"
#include "sdk/pay/PayProxies.h"

namespace QEL {

void BootstrapOnline()
{
    SDKDebug::Bootstrap();
    SDKHelper::Bootstrap();
    SDKAnalytics::Bootstrap();
    SDKShare::Bootstrap();
    // This proxy registers only if its SDK is installed and its mode has no proxy yet, so a
    // repeated call adds none.
    AdjustAnalyticsProxy::BootstrapInit();
    FacebookAnalyticsProxy::BootstrapInit();
    FirebaseAnalyticsProxy::BootstrapInit();
    FacebookShare::BootstrapInit();
    WhatsAppShare::BootstrapInit();
    ZUB::PayProxies::BootstrapInit();
}

} // namespace QEL
