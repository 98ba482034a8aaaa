/*
 * Checks how the account records read JSON answers and how text forms and masks keep secrets out
 * of what is printed. The records are filled in place, so several tests feed one object answer
 * after answer and look at what is overwritten, what stays and what is rejected. Expected parse
 * errors are announced before the call that logs them.
 */
#include "sdk/records/AccountInfo.h"
#include "sdk/records/AuthAccountInfo.h"
#include "sdk/records/CharacterStruct.h"
#include "sdk/records/SDKAuthInitparameter.h"
#include "sdk/records/SDKAuthResultInfo.h"
#include "sdk/records/SDKGateWayResultInfo.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/Secrets.h"
#include "support/core/CoreTest.h"

namespace ZUB {
namespace {

using testing::HasSubstr;
using testing::Not;

using AccountRecords = test::CoreTest;

TEST_F(AccountRecords, AnAnswerOverwritesTheTextsAndOnlyThePresentNumbers)
{
    SDKAuthResultInfo result;
    result.SetAuth2Info(Login::Platform::Unknown, R"({"jwt":"a","expire_at":100})");
    EXPECT_EQ(result.jwt, "a");
    EXPECT_EQ(result.expire_at, 100);
    // Members missing from the answer keep their starting values, 0 here and -1 for the status
    // below.
    EXPECT_EQ(result.account_id, 0);
    EXPECT_EQ(result.anti_status, -1);

    test::ExpectError("Parse auth info exception");
    result.SetAuth2Info(Login::Platform::Unknown, R"({"account_id":"many"})");
    // The answer has no jwt, so the text is emptied even though the bad account_id raised an
    // error, while the expiry from the first answer stays.
    EXPECT_EQ(result.jwt, "");
    EXPECT_EQ(result.expire_at, 100);

    result.SetAuth2Info(Login::Platform::Unknown,
                        R"({"anti_addiction_info":{"status":1,"is_adult":true,"play_left_seconds":60,)"
                        R"("play_end_at":70}})");
    EXPECT_EQ(result.anti_status, 1);
    EXPECT_EQ(result.anti_play_end_at, 70);
    // The status just read goes to anti_status alone; the latest one is not set along with it.
    EXPECT_EQ(result.anti_status_latest, -1);
}

TEST_F(AccountRecords, ThePhoneGettersDifferInCaseAndBlanks)
{
    SDKAuthResultInfo result;
    result.account_name = " Phone:12345 ";
    AuthAccountInfo account;
    account.account_name = result.account_name;
    EXPECT_EQ(result.GetAccountPhoneNumber(), "12345");
    // The same text yields a number above and nothing here: this getter takes the plain lower-case
    // form, as the next value shows, and does not clean up blanks and capitals.
    EXPECT_EQ(account.GetAccountPhoneNumber(), std::nullopt);
    account.account_name = "phone:777";
    EXPECT_EQ(account.GetAccountPhoneNumber(), "777");
}

TEST_F(AccountRecords, TheGatewayAnswerSetsTheCharacterTokenAndKeepsABadDuration)
{
    SDKGateWayResultInfo result;
    result.SetGateway2Info(R"({"jwt":"character","id_token":"id","device_token_duration":null})");
    // Reading the answer also writes this static token, so the effect reaches beyond the record.
    EXPECT_EQ(GlobalUtil::sCharacterJwtToken, "character");
    // A null duration leaves -1 without an error, whereas the text "soon" below is logged and
    // leaves -1 too.
    EXPECT_EQ(result.device_token_duration, -1);

    test::ExpectError("Error parse device token duration.");
    result.SetGateway2Info(R"({"jwt":"other","device_token_duration":"soon"})");
    EXPECT_EQ(result.device_token_duration, -1);
    EXPECT_THAT(result.ToString(), Not(HasSubstr("other")));
}

TEST_F(AccountRecords, ACharacterNeedsAllThirteenMembers)
{
    Json element = Json::Parse(R"({"character_id":7,"forbidden":true,"icon":"","icon_frame":"","last_login":"",)"
                               R"("level":"3","meta_info":"","nickname":"Ann","power":"9","server_id":1,)"
                               R"("title":"","vip_level":"0","login_count":2})");
    CharacterStruct character;
    ASSERT_TRUE(character.SaveData(element));
    EXPECT_EQ(character.CharacterId, "7");
    // The JSON value true does not set the flag; the text "Success" does.
    EXPECT_FALSE(character.Forbidden);
    element.Set("forbidden", "Success");
    ASSERT_TRUE(character.SaveData(element));
    EXPECT_TRUE(character.Forbidden);
    // Twelve of the thirteen members are not enough, though the record was filled from the same
    // element before.
    element.Remove("power");
    EXPECT_FALSE(character.SaveData(element));
    // A JSON text is no object and is turned down like an incomplete one.
    EXPECT_FALSE(character.SaveData(Json("")));
}

TEST_F(AccountRecords, FoundAccountsNameTheirPlatformsInAnyCase)
{
    const AccountInfo info = AccountInfo::FromJson(Json::Parse(
        R"({"accounts":[{"user_type":"LINE","user_name":"l"},{"user_type":""}],"ext_info":{"region":"US"}})"));
    ASSERT_EQ(info.Accounts.size(), 2U);
    EXPECT_EQ(info.Accounts[0].UserType, Login::Platform::Line);
    // An entry with an empty type is kept and not dropped, so the list has as many accounts as the
    // answer.
    EXPECT_EQ(info.Accounts[1].UserType, Login::Platform::Unknown);
    EXPECT_EQ(info.Region, "US");
    // The code may come as text or as number, and "0" as text means success.
    EXPECT_FALSE(AccountInfo::IsFailureAnswer(Json::Parse(R"({"error_code":"0"})")));
    EXPECT_TRUE(AccountInfo::IsFailureAnswer(Json::Parse(R"({"error_code":5005})")));
}

TEST_F(AccountRecords, TextFormsAndMasksHideEverySecret)
{
    SDKAuthInitparameter param{.Account = "me", .Password = "pw-secret", .AppKey = "key-secret", .Code = "123456"};
    // Args is a second way in for secrets, next to the named members, so the text form has to
    // cover it as well.
    param.Args["password"] = "args-secret";
    const std::string text = param.ToString();
    for (const char* secret : {"pw-secret", "key-secret", "123456", "args-secret"}) {
        EXPECT_THAT(text, Not(HasSubstr(secret)));
    }
    // Shows that the text is not simply empty, which would pass all the checks above.
    EXPECT_THAT(text, HasSubstr("Account: me"));

    struct Case
    {
        std::string Text;
        std::string Masked;
    };
    // In turn: nested JSON, where the error code stays readable; form fields; a quoted pair inside
    // free text; and text with nothing to hide, which comes back unchanged.
    const std::vector<Case> cases{
        {R"({"jwt":"t","error_code":5006,"inner":{"access_token":"a"}})",
         R"({"jwt":"***","error_code":5006,"inner":{"access_token":"***"}})"},
        {"user=me&password=hunter2&scope=auth", "user=me&password=***&scope=auth"},
        {R"(call with "verification_code": "55" done)", R"(call with "verification_code": "***" done)"},
        {"nothing secret here", "nothing secret here"},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Secrets::MaskText(item.Text), item.Masked) << item.Text;
    }
    // MaskData replaces text without any known form as a whole, where MaskText left such text as
    // it was.
    EXPECT_EQ(Secrets::MaskData("bare-token-text"), "***");
    EXPECT_EQ(Secrets::MaskData(""), "");
}

} // namespace
} // namespace ZUB
