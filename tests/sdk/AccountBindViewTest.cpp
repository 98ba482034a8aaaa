/*
 * Opens the account binding popup, presses its buttons and records each answer that reaches the
 * callback. The first test runs without a layout; the second bakes one and starts the SDK before
 * showing the popup. At most one popup is current, and Current() is how the tests reach it.
 */
#include "sdk/popup/AccountBindView.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"
#include "support/engine/BakedContent.h"
#include "support/sdk/SdkTest.h"

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;

class AccountBind : public test::SdkTest
{
protected:
    // Invokes the button's handler directly, without pointer input. Requests are settled four
    // times over, so that an answer needing several in a row has arrived on return.
    void Click(const Ref<Node>& popup, std::string_view button)
    {
        popup->Find(button)->GetComponent<Button>()->OnClick.Invoke();
        for (int round = 0; round < 4; ++round) {
            SettleRequests();
        }
    }

    std::vector<std::pair<Code, std::string>> Answers;
    SDKAuth::AuthCallBack Keep = [this](Code code, const std::string& message, const AuthData&) {
        Answers.emplace_back(code, message);
    };
};

TEST_F(AccountBind, WithoutItsLayoutThePopupTellsSo)
{
    AccountBindView::Show({}, Keep);
    EXPECT_THAT(Answers, testing::ElementsAre(std::pair(Code::AUTH_UNKNOWN_ERROR, "Not Found AccountBind Prefab")));
}

TEST_F(AccountBind, ASecondShowReplacesTheFirstAndAFailedBindingClosesIt)
{
    const test::BakedContent content(R"(
bundle: builtin
folder: Prefabs
template AccountBind:
  /google: {Button: }
  /facebook: {Button: }
  /close: {Button: }
)");
    StartSdk();
    AccountBindView::Show({}, Keep);
    const Ref<Node> first = AccountBindView::Current();
    AccountBindView::Show({}, Keep);
    const Ref<Node> second = AccountBindView::Current();
    // The replaced popup is gone after a frame, and the Ref to it then tests false.
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);

    // No one is logged in: the facade refuses, and the popup goes first.
    Click(second, "facebook");
    EXPECT_FALSE(AccountBindView::Current());
    ASSERT_EQ(Answers.size(), 1U);
    EXPECT_NE(Answers[0].first, Code::AUTH_SUCCESS);

    AccountBindView::Show({}, Keep);
    Click(AccountBindView::Current(), "close");
    Step();
    EXPECT_FALSE(AccountBindView::Current());
    // Closing by hand gives no answer: the one counted is still that of the refused binding.
    EXPECT_EQ(Answers.size(), 1U);
}

} // namespace
} // namespace ZUB
