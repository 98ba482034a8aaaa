#include "sdk/pay/PayProxies.h"

#include "sdk/pay/AggregatePay.h"
#include "sdk/pay/channels/AndroidPay.h"
#include "sdk/pay/channels/FlexionPay.h"
#include "sdk/pay/channels/PaypalPay.h"
#include "sdk/pay/channels/WechatPayH5.h"
#include "sdk/pay/gplay/SDKPayGplayProxy.h"

namespace ZUB::PayProxies {
namespace {

bool s_IsBootstrapped = false;

} // namespace

void BootstrapInit()
{
    s_IsBootstrapped = true;
    SDKPayGplayProxy::BootstrapInit();
    AggregatePay::BootstrapInit();
    AndroidPay::BootstrapInit();
    FlexionPay::BootstrapInit();
    PaypalPay::BootstrapInit();
    WechatPayH5::BootstrapInit();
}

void Reset()
{
    SDKPayV3Proxy::ClearRegistry();
    SDKPayGplayProxy::ReleaseInstance();
    AggregatePay::ReleaseInstance();
    AndroidPay::ReleaseInstance();
    FlexionPay::ReleaseInstance();
    PaypalPay::ReleaseInstance();
    WechatPayH5::ReleaseInstance();
    if (s_IsBootstrapped) {
        BootstrapInit();
    }
}

} // namespace ZUB::PayProxies
