#include "sdk/pay/PayProxies.h"

#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/gplay/SDKPayGplayProxy.h"

namespace ZUB::PayProxies {

void BootstrapInit()
{
    SDKPayGplayProxy::BootstrapInit();
    AggregatePay::BootstrapInit();
    // TODO(feature): the channel, Flexion, PayPal and WeChat H5 proxies register here.
}

} // namespace ZUB::PayProxies
