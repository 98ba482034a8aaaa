#pragma once

#include "core/app/ISDKInfoProvider.h"
#include "sandbox/services/PayService.h"
#include "sdk/android/DesktopPlayStore.h"
#include "support/online/OnlineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

/// What the game would do around a purchase and what no flow of it does yet: the player logs in, the game server's
/// notice hands over the client id and the pay token, and the pay glue starts. The store is the desktop's stand-in,
/// selling what the sandbox's buy list holds and signing with the sandbox's key.
class PayHost : public OnlineTest
{
public:
    /// The game's facts about the player, as the script core gives them.
    struct Player final : QEL::ISDKInfoProvider
    {
        int64_t GetPlayerID() override { return PlayerId; }
        float GetPlayerPayTotal() override { return 0; }
        int GetLastLoginServerID() override { return ServerId; }
        bool GetGamePlayStatus() override { return true; }
        std::string GetPlayerName() override { return "Ann"; }
        bool IsInnerCharge() override { return InnerCharge; }
        int GetMainBuildingLevel() override { return 3; }

        int64_t PlayerId = 0;
        int ServerId = 1;
        bool InnerCharge = false;
    };

    /// Each answer of a purchase or a fetch, shared with the callbacks: an answer may come after a wait that failed has
    /// left the frame of the test's own copy.
    class Answers
    {
    public:
        using value_type = bool;
        using const_iterator = std::vector<bool>::const_iterator;
        using iterator = const_iterator;

        base::Action<bool> Callback() const;

        const_iterator begin() const { return m_Values->begin(); }
        const_iterator end() const { return m_Values->end(); }
        size_t size() const { return m_Values->size(); }
        bool empty() const { return m_Values->empty(); }

    private:
        std::shared_ptr<std::vector<bool>> m_Values = std::make_shared<std::vector<bool>>();
    };

    PayHost();

    /// Starts the SDK and logs the device's account in, as the boot does, and takes what the game server's notice
    /// would carry.
    void LogIn();
    /// The pay glue's start after a log-in: the purchase service and the first product-list fetch.
    void StartPay();
    /// Runs frames in which no time passes until requests, the Java side and the main-thread queues are quiet.
    void SettlePay();
    /// Lets the throttles of the purchase calls pass.
    void Pause() { RunFor(0.3); }

    sandbox::PayService& Pay() const;
    /// The order of the last purchase at the pay service.
    sandbox::PayService::Order LastOrder() const;
    /// The cached purchases that wait for verification.
    size_t CachedPayments() const;

    static std::vector<ZUB::DesktopPlayStore::Product> StoreProducts();

    ZUB::DesktopPlayStore& Store;
    Player ThePlayer;
    std::string PayToken;

protected:
    /// Also lets the pay glue go, which lasts a whole process in the game.
    void TearDown() override;
};

} // namespace test
