/*
 * Checks small helpers at the edges of their input: encoding, throttling, fallbacks, reading
 * records from JSON, and the Play services check. Most are plain calls with an expected result.
 * The throttle depends on a clock moved by hand, and the Play services check on a global switch
 * and the installed device services, so the order of steps matters in both.
 */
#include "base/time/Clock.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/records/AccountLoginModel.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/DictObject.h"
#include "sdk/util/GlobalUtil.h"

#include <gtest/gtest.h>

namespace ZUB {
namespace {

TEST(SdkUtilities, UrlEncodeWritesTwoDigitsForEveryByte)
{
    // Even a plain letter is encoded, the newline keeps its leading zero, and é gives two pairs
    // for its two UTF-8 bytes.
    EXPECT_EQ(CommonUtil::UrlEncode("A\né"), "%41%0a%c3%a9");
}

TEST(SdkUtilities, ARefusedCallDoesNotProlongTheThrottle)
{
    ManualClock clock;
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("buy", 1000));
    clock.Advance(TimeSpan::FromMilliseconds(1000));
    // Exactly 1000 ms after the accepted call is still too quick.
    EXPECT_TRUE(CommonUtil::IsApiInvokedTooQuick("buy", 1000));
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("list", 1000));
    clock.Advance(TimeSpan::FromMilliseconds(1));
    // At 1001 ms the call passes because time counts from the accepted call at 0; counted from the
    // refusal at 1000, only 1 ms would have gone by.
    EXPECT_FALSE(CommonUtil::IsApiInvokedTooQuick("buy", 1000));
}

TEST(SdkUtilities, BadInputGivesTheFallback)
{
    EXPECT_EQ(CommonUtil::String2dict(" ", "fallback"), "fallback");
    // Valid JSON that is no object gives null, not the fallback.
    EXPECT_TRUE(CommonUtil::String2dict("[1]", "fallback").IsNull());
    EXPECT_EQ(CommonUtil::DecodeBase64("*", "fallback"), "fallback");
    EXPECT_EQ(CommonUtil::GetPlatformFromType("FACEBOOK"), Login::Platform::Facebook);
    EXPECT_EQ(CommonUtil::GetPlatformFromType(""), Login::Platform::Unknown);

    DictObject values;
    // Setting null leaves an earlier value alone unless the third argument is true, so "kept"
    // stays "12" and "gone" disappears.
    values.Set("kept", "12").Set("kept", nullptr).Set("gone", 1).Set("gone", nullptr, true).Set("word", "x");
    EXPECT_EQ(values.GetInt("kept"), 12);
    EXPECT_EQ(values.GetLong("word"), -1);
    EXPECT_EQ(values.GetString("gone", "fallback"), "fallback");
}

TEST(SdkUtilities, ARecordIsReadFromItsTextWithNumbersInEitherForm)
{
    using Model::AccountLoginModel;
    const auto read = [](const char* text) { return CommonUtil::Convert2Object<AccountLoginModel>(text); };

    // The account id is 2^53 + 1, which a double would round to 9007199254740992, so it must be
    // read as an integer.
    const AccountLoginModel model =
        read(R"({"account_id": 9007199254740993, "expire_at": "7", "is_cn_player": 1, "allowed_scopes": ["a"]})")
            .value();
    EXPECT_EQ(model.AccountId, 9007199254740993);
    EXPECT_EQ(model.ExpireAt, 7);
    EXPECT_TRUE(model.IsCnPlayer);
    EXPECT_EQ(model.AllowedScopes.size(), 1U);
    EXPECT_FALSE(model.AntiAddictionInfo);
    EXPECT_EQ(read(R"({"anti_addiction_info": {"fail_count": 2}})").value().AntiAddictionInfo.value().FailCount, 2);
    EXPECT_FALSE(read(R"({"account_id": "many"})"));
}

TEST(SdkUtilities, PlayServicesCountAsMissingOnlyIfThePlayerCanMendThem)
{
    struct OutdatedPhone : DeviceServices
    {
        bool IsUserResolvable(int /*state*/) override { return true; }
        void ShowPlayServicesDialog(int /*state*/, int requestCode) override { Dialog = requestCode; }
        int Dialog = 0;
    };
    GlobalUtil::sGooglePlayServiceCheck = true;
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable());

    const auto phone = std::make_shared<OutdatedPhone>();
    DeviceServices::Install(phone);
    // A state the player can resolve counts as missing and also opens the dialog, whose request
    // code the fake records.
    EXPECT_FALSE(CommonUtil::isGooglePlayServicesAvailable());
    EXPECT_EQ(phone->Dialog, 65820);
    GlobalUtil::sGooglePlayServiceCheck = false;
    EXPECT_TRUE(CommonUtil::isGooglePlayServicesAvailable());
}

} // namespace
} // namespace ZUB
