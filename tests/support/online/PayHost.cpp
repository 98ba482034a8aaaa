/*
 * Prepares a player, a store and the pay glue for purchase tests against the sandbox. The
 * constructor loads the store with the pay service's products and key, LogIn then fills in the
 * player's id, and StartPay hands that player to the glue, so the calls must come in this order.
 * SettlePay is the shared wait after anything that sets off requests or Java calls.
 */
#include "support/online/PayHost.h"

#include "base/crypto/SecureRandom.h"
#include "base/text/Parse.h"
#include "engine/java/Java.h"
#include "online/handler/SDKHandler.h"
#include "online/login/LLogin.h"
#include "online/pay/LPay.h"
#include "online/platform/PlatformInfo.h"
#include "sdk/android/DesktopPayChannels.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/pay/PayFiles.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <stdexcept>

namespace test {

using namespace QEL;

base::Action<bool> PayHost::Answers::Callback() const
{
    // The lambda copies the shared pointer, not the vector, so callbacks handed out earlier and
    // later append to one list.
    return [values = m_Values](bool value) { values->push_back(value); };
}

PayHost::PayHost() : Store(ZUB::DesktopPlayStore::Install())
{
    // The resets come before the products and keys, so that they cannot undo them.
    Store.Reset();
    ZUB::DesktopPayChannels::I().Reset();
    ZUB::DesktopPayChannels::I().SetSigningKey(Pay().StoreKey());
    Store.SetProducts(StoreProducts());
    Store.SetSigningKey(Pay().StoreKey());
    PayToken = "pay-token-" + NewGuidDigits();
}

std::vector<ZUB::DesktopPlayStore::Product> PayHost::StoreProducts()
{
    std::vector<ZUB::DesktopPlayStore::Product> products;
    for (const Json& entry : sandbox::PayService::DefaultBuyList()) {
        // A price of 4.5 becomes 4500000 micros; the cast drops any fraction of a micro.
        products.push_back({.Id = entry.Get("product_id").Text(),
                            .FormattedPrice = "US$" + entry.Get("price").Text(),
                            .Currency = "USD",
                            .Micros = static_cast<int64_t>(entry.Get("price").DoubleOr(0) * 1'000'000)});
    }
    return products;
}

void PayHost::LogIn()
{
    StartSdk();
    const Task<Ptr<AuthCallBack>> login = SDKHandler::I().AutoLogin(ThePlayer.ServerId, ZUB::Login::Platform::Anonymous,
                                                                    LLogin::GetAnonymousLoginUserData());
    SettleRequests();
    PumpUntil([&] { return login.IsCompleted(); });
    // Requests that the finished login set off must end before the token is looked at.
    SettleRequests();
    if (ZUB::GlobalUtil::sCharacterJwtToken.empty()) {
        throw std::runtime_error("the character is not authorised");
    }
    ThePlayer.PlayerId = Parse<int64_t>(ZUB::V3SDKManager::Instance().CharacterInfo.CharacterId);
    PlatformInfo::I().ClientID = ZUB::SDKCore::ClientId();
    PlatformInfo::I().PayToken = PayToken;
    // The game's settings switch the SDK's own log off; the tests read it.
    ZUB::LogUtil::SetInternalLogEnable(true);
}

void PayHost::StartPay()
{
    LPay::I().Init(ThePlayer);
    LPay::I().DoInitSDK();
    SettlePay();
}

void PayHost::SettlePay()
{
    // One step can feed the next: an answer may call Java, whose reply may queue work for the
    // frame, which may send another request. Twelve rounds follow such a chain.
    for (int round = 0; round < 12; ++round) {
        SettleRequests();
        engine::Java::Flush();
        Step(0);
    }
}

void PayHost::TearDown()
{
    // The glue goes while the fixture's services still stand; the base ends those afterwards.
    LPay::I().Reset();
    OnlineTest::TearDown();
}

sandbox::PayService& PayHost::Pay() const
{
    return Sandbox.Get<sandbox::PayService>();
}

sandbox::PayService::Order PayHost::LastOrder() const
{
    const std::vector<sandbox::PayService::Order> orders = Pay().Orders();
    return orders.empty() ? sandbox::PayService::Order() : orders.back();
}

size_t PayHost::CachedPayments() const
{
    const auto payments = ZUB::PayFiles::ReadPayments(ZUB::GlobalUtil::sGplayCompletePaymentPath());
    // A read that yields nothing counts as no payments.
    return payments ? payments->size() : 0;
}

} // namespace test
