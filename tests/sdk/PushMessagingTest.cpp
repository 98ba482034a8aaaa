#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Strings.h"
#include "engine/platform/Preferences.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/android/DesktopPushMessaging.h"
#include "sdk/push/SDKPush.h"
#include "support/sdk/CharacterTest.h"

#include <functional>
#include <memory>
#include <mutex>

namespace ZUB {
namespace {

/// Push through the Java bridge, with the desktop's stand-in of the push-messaging client switched on.
class PushMessaging : public test::CharacterTest
{
protected:
    PushMessaging() { Client.SetAvailable(true); }
    ~PushMessaging() override { Client.SetAvailable(false); }

    std::vector<std::string> RegisteredTokens()
    {
        std::vector<std::string> tokens;
        for (const Json& registration : Box.Get<sandbox::AccountService>().PushRegistrations()) {
            tokens.push_back(registration.At("device_token").AsString());
        }
        return tokens;
    }

    DesktopPushMessaging& Client = DesktopPushMessaging::I();
};

TEST_F(PushMessaging, TheTokenIsRegisteredOncePerLogInAndNotAgainWithinTheDuration)
{
    LogIn();
    EXPECT_EQ(RegisteredTokens(), std::vector<std::string>{Client.Token()});
    // Later within the gateway's duration the same token stays as it was registered, through log-ins and restarts.
    for (int i = 0; i < 2; ++i) {
        TheClock.AdvanceSeconds(10 * 60);
        AuthoriseAgain();
        RestartAndLogIn();
    }
    EXPECT_EQ(RegisteredTokens().size(), 1U);

    // A renewed token goes at once, and once.
    Client.RefreshToken("desktop-push-token-renewed");
    SettleRequests();
    EXPECT_EQ(RegisteredTokens(), (std::vector<std::string>{"desktop-push-token", "desktop-push-token-renewed"}));
    // Once the duration is over, the next log-in registers it again.
    TheClock.AdvanceSeconds(SDKPush::kDefaultTokenDuration * 60);
    RestartAndLogIn();
    EXPECT_EQ(RegisteredTokens().size(), 3U);
    EXPECT_EQ(RegisteredTokens().back(), "desktop-push-token-renewed");
}

// A page, an empty answer, a JSON of another shape, a loop of redirects or a server's error in place of the message
// service's answer: the registration fails once and says why, and the next log-in registers the token.
TEST_F(PushMessaging, AnAnswerOfAnotherKindFailsTheRegistrationAndTheNextLogInTriesAgain)
{
    test::AllowError("");
    LogIn();
    ASSERT_EQ(RegisteredTokens().size(), 1U);
    for (const sandbox::HttpFault fault : sandbox::kUnexpectedAnswers) {
        Box.Http().SetFault("/device/register/aws", fault);
        std::vector<std::pair<SDKPush::ResultCode, std::string>> answers;
        SDKPush::RegisterPushTokenToSNS({.DeviceType = "android", .DeviceToken = "another-token"},
                                        [&](SDKPush::ResultCode code, const std::string& message, const std::string&) {
                                            answers.emplace_back(code, message);
                                        });
        SettleRequests();
        ASSERT_EQ(answers.size(), 1U) << static_cast<int>(fault);
        EXPECT_EQ(answers[0].first, SDKPush::ResultCode::Error) << static_cast<int>(fault);
        EXPECT_FALSE(IsBlank(answers[0].second)) << static_cast<int>(fault);

        // Nor is the token taken as registered: once the service answers again, the next log-in registers it.
        Preferences::DeleteKey(SDKPush::kUploadedTokenKey);
        RestartAndLogIn();
        Box.Http().ClearFaults();
        RestartAndLogIn();
    }
    EXPECT_EQ(RegisteredTokens().size(), 1U + std::size(sandbox::kUnexpectedAnswers));
}

TEST_F(PushMessaging, AnUnreadableCacheOfUploadedTokensIsLoggedAndTheTokenRegistered)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    const base::LogListener listener([&](const base::LogMessage& message) {
        const std::scoped_lock lock(mutex);
        lines.emplace_back(message.Text);
    });
    Preferences::SetString(SDKPush::kUploadedTokenKey, "{\"roleKey\": ");
    LogIn();
    EXPECT_EQ(RegisteredTokens(), std::vector<std::string>{Client.Token()});
    const std::scoped_lock lock(mutex);
    EXPECT_EQ(std::ranges::count_if(lines,
                                    [](const std::string& line) {
                                        return line.find("Exception parse cached push token.e=") != std::string::npos;
                                    }),
              1);
}

TEST_F(PushMessaging, AnUploadTimeFarOffInTheCacheRegistersTheTokenAgain)
{
    LogIn();
    size_t registered = 1;
    // Long before, and after now: neither is within the duration, and neither may overflow the difference.
    for (const char* uploaded : {"-9223372036854775807", "9223372036854775807"}) {
        Json cache = Json::Parse(Preferences::GetString(SDKPush::kUploadedTokenKey));
        cache.Set(Client.Token(), uploaded);
        Preferences::SetString(SDKPush::kUploadedTokenKey, cache.Dump());
        RestartAndLogIn();
        EXPECT_EQ(RegisteredTokens().size(), ++registered) << uploaded;
    }
}

TEST_F(PushMessaging, AMessageReachesTheGameOnceAlsoAfterALogInAgain)
{
    LogIn();
    std::vector<SDKPush::PushMessage> received;
    const SDKPush::OnMessageReceived listener =
        std::make_shared<const std::function<void(const void*, const SDKPush::PushMessageReceivedEventArgs&)>>(
            [&](const void*, const SDKPush::PushMessageReceivedEventArgs& args) {
                if (args.Message) {
                    received.push_back(*args.Message);
                }
            });
    SDKPush::AddMessageReceived(SDKPush::Mode::FCM, listener);

    const DesktopPushMessaging::Data storm = {{"title", "Storm ahead"}, {"body", "Bring the boats in"}};
    Client.Deliver(storm);
    SettleRequests();
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].Data, storm);

    AuthoriseAgain();
    AuthoriseAgain();
    Client.Deliver({{"title", "Calm sea"}});
    SettleRequests();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[1].Data, (DesktopPushMessaging::Data{{"title", "Calm sea"}}));
    EXPECT_EQ(Client.Subscriptions(), 1);
    SDKPush::RemoveMessageReceived(SDKPush::Mode::FCM, listener);
}

} // namespace
} // namespace ZUB
