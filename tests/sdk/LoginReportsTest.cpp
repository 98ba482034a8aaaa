#include "sandbox/services/CollectorService.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/proxies/LoginProxies.h"
#include "support/base/ExpectedErrors.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using Login::Platform;
using Login::ResultCode;

class LoginReports : public test::SdkTest
{
protected:
    /// What the collector heard of the channel's log-in, as "action platform: message".
    std::vector<std::string> Reports()
    {
        SettleRequests();
        std::vector<std::string> reports;
        for (const Json& event : Box.Get<sandbox::CollectorService>().Events()) {
            if (event.At("action").AsString().starts_with("channel_")) {
                EXPECT_EQ(event.At("code"), "Error");
                reports.push_back(Concat(event.At("action").AsString(), " ", event.At("platform").AsString(), ": ",
                                         event.At("msg").AsString()));
            }
        }
        return reports;
    }
};

// A refresh that cannot work is no failure worth a report: the Google sign-in cannot refresh, and a device account
// that is not the configured one is simply not there. Every other failure is reported once, a platform without a
// proxy too.
TEST_F(LoginReports, EveryFailedRefreshIsReportedButTheTwoThatAreExpected)
{
    StartSdk();
    // As the log-in engine registers them when it is made.
    LoginProxies::BootstrapInit();
    struct Case
    {
        Platform Of;
        std::string Account;
        std::string Message;
        bool Reported;
    };
    const std::string missing = "SDKLogin third sdk platform:Apple RefreshAccessToken error:method does not exist";
    for (const Case& c : std::vector<Case>{{Platform::Apple, "", missing, true},
                                           {Platform::GooglePlusV3, "", "Not support refresh token.", false},
                                           {Platform::Anonymous, "someone", "Not matched", false},
                                           {Platform::Anonymous, "", "Token is empty", true}}) {
        if (c.Of == Platform::Anonymous) {
            // The log-in engine keeps what the platform was started with, a start that failed too; the device has no
            // account stored.
            test::AllowError("匿名账号初始化: ");
            SDKAuth::InitV3({.Platform = Platform::Anonymous, .Account = c.Account, .Password = c.Account}, {});
            SettleRequests();
        }
        const size_t before = Reports().size();
        std::vector<std::pair<ResultCode, std::string>> answers;
        SDKLogin::RefreshAccessToken(c.Of, [&](ResultCode code, const std::string& message, const AuthData&) {
            answers.emplace_back(code, message);
        });
        ASSERT_EQ(answers.size(), 1U) << c.Message;
        EXPECT_EQ(answers[0].first, ResultCode::Error) << c.Message;
        EXPECT_EQ(answers[0].second, c.Message);
        const std::vector<std::string> reports = Reports();
        ASSERT_EQ(reports.size(), before + (c.Reported ? 1 : 0)) << c.Message;
        if (c.Reported) {
            EXPECT_EQ(reports.back(), Concat("channel_refresh_token ", EnumName(c.Of), ": ", c.Message));
        }
    }

    // The other operations of a platform without a proxy fail and are reported likewise.
    std::vector<std::string> answers;
    SDKLogin::Login(
        Platform::Apple, [&](ResultCode, const std::string& message, const AuthData&) { answers.push_back(message); },
        false, "");
    EXPECT_THAT(answers, testing::ElementsAre("SDKLogin third sdk platform:Apple Login error:method does not exist"));
    EXPECT_EQ(Reports().back(), "channel_login Apple: " + answers[0]);
}

} // namespace
} // namespace ZUB
