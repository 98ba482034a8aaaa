#include "sdk/pay/PayProxies.h"

#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/channels/AndroidPay.h"
#include "sdk/pay/channels/FlexionPay.h"
#include "sdk/pay/channels/PaypalPay.h"
#include "sdk/pay/channels/WechatPayH5.h"
#include "sdk/pay/gplay/SDKPayGplayProxy.h"

namespace ZUB::PayProxies {

void BootstrapInit()
{
    SDKPayGplayProxy::BootstrapInit();
    AggregatePay::BootstrapInit();
    AndroidPay::BootstrapInit();
    FlexionPay::BootstrapInit();
    PaypalPay::BootstrapInit();
    WechatPayH5::BootstrapInit();
}

} // namespace ZUB::PayProxies
