/*
 * Sets up the interface, the English texts and the player's assets for each test, and collects the
 * names of outgoing requests in Sent. Tests play the server by handing messages to MessageMgr and
 * play the user through the base's tools, then compare Sent and the windows with what they expect.
 * A derived fixture calls this SetUp before its own steps and this TearDown after them.
 */
#pragma once

#include "FakeCity.h"

#include "config/store/ConfigUtil.h"
#include "core/events/EventMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "game/RegisterTypes.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"
#include "support/base/ExpectedErrors.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// The management's windows over the whole sample content, with the player's assets known. What the client sends
/// is recorded instead, as nothing is connected.
class ManagementWindowTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        cspb::RegisterTypes();
        StartUiOverWholeContent();
        // The hook is in place before the language is chosen, so that loading "en" reads the texts
        // from the configuration.
        LocalizationMgr::I18NLoadHook = [](const std::string& name) { return Cfg::ConfigUtil::LoadLanguage(name); };
        LocalizationMgr::Configure({});
        LocalizationMgr::SetCurrentLanguage("en");
        PlayerAssetMgr::I().Init();
        // With no connection a send reports this error, which would otherwise count against the
        // test.
        test::AllowError("MessageSendFailed");
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            // Goes by the message's own type name and keeps requests alone. Accepting favour 12 is
            // recorded as "AcceptWorkerDelegateReq 12", while a request that Describe does not
            // know is recorded by its bare name.
            if (std::string name(message.Type().Name); name.ends_with("Req")) {
                Sent.push_back(name + Describe(message));
            }
            return false;
        };
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it has to go before the fixture does; a later
        // message would otherwise write into a destroyed Sent.
        MessageMgr::LogMessageHandler = {};
        LocalizationMgr::I18NLoadHook = {};
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    static void Own(std::map<std::int64_t, std::int64_t> amounts) { test::OwnAssets({amounts.begin(), amounts.end()}); }

    /// A frame in which the server's clock moves on too.
    void NextFrame(float seconds = kFrame)
    {
        Step(seconds);
        GameTime::I().Update(seconds);
    }

    static std::int64_t Now() { return GameTime::I().Time(); }

    // As a member it is installed before SetUp runs and stays installed until after TearDown, so
    // windows and managers can query it during both.
    FakeCity City;
    std::vector<std::string> Sent;

private:
    /// The id that a request of the management names, as " 12"; empty for others.
    static std::string Describe(const cspb::IMessage& message)
    {
        // The id sits in a differently typed message each time, so the types are tried one by one.
        // The leading blank lets the caller append the result to the name directly.
        if (const auto* decree = dynamic_cast<const cspb::DistributionCenterPolicyReq*>(&message)) {
            return " " + std::to_string(decree->policyID);
        }
        if (const auto* accept = dynamic_cast<const cspb::AcceptWorkerDelegateReq*>(&message)) {
            return " " + std::to_string(accept->id);
        }
        if (const auto* refuse = dynamic_cast<const cspb::RefuseWorkerDelegateReq*>(&message)) {
            return " " + std::to_string(refuse->id);
        }
        if (const auto* collect = dynamic_cast<const cspb::AcceptWorkerDelegateRewardsReq*>(&message)) {
            return " " + std::to_string(collect->id);
        }
        return {};
    }
};

} // namespace Q7::ScriptGame
