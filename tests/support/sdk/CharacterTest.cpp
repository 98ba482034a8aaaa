/*
 * Logs a character in through the SDK and waits for the outcome. The SDK answers through
 * callbacks, so each request is followed by SettleRequests before its result is used. LoginEnd
 * records the answer, and LogIn turns anything but a success into an exception.
 */
#include "support/sdk/CharacterTest.h"

#include "sdk/auth/SDKAuth.h"
#include "sdk/device/Foundation.h"

#include <stdexcept>

namespace test {
namespace {

using namespace ZUB;

/// The game's side of the log-in: the first character, and what the end was.
class LoginEnd final : public base::Object, public IAuthCallBack
{
public:
    Task<std::string> FilterCharacter(std::vector<CharacterStruct>) override { co_return ""; }
    void OnSuccess(const std::string&) override { Succeeded = true; }
    void OnCancel() override { Message = "cancelled"; }
    void OnFail(AuthV3CallbackCode, const std::string& message) override { Message = message; }

    bool Succeeded = false;
    // Stays as it is if no callback comes, so the exception tells a missing answer from a refusal
    // or a cancel.
    std::string Message = "no answer";
};

} // namespace

CharacterTest::CharacterTest()
{
    StartSdk();
}

void CharacterTest::LogIn()
{
    const Ptr<LoginEnd> end = New<LoginEnd>();
    SDKAuth::AutoLogin({.Udid = Foundation::GetUDID()}, Login::Platform::Default, end);
    SettleRequests();
    if (!end->Succeeded) {
        throw std::runtime_error("no log-in: " + end->Message);
    }
}

void CharacterTest::RestartAndLogIn()
{
    RestartSdk();
    LogIn();
}

void CharacterTest::AuthoriseAgain()
{
    // The callback ignores the result, so a refusal does not show here.
    SDKAuth::SetCharacterInfo(Hub().CharacterInfo, [](AuthV3CallbackCode, const std::string&, const AuthData&) {});
    SettleRequests();
}

std::string CharacterTest::CharacterId()
{
    return Hub().CharacterInfo.CharacterId;
}

} // namespace test
