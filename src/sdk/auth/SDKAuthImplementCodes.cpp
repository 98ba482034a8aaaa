#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/platform/Product.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/records/ReadMember.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

// Verification codes and the certification of the player's identity.

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using Method = SDKCore::Method;

/// The texts in which the two code requests differ.
struct CodeRequest
{
    const char* Path;
    /// Logged when the answer is refused without an error code, then the message (mailbox) and the body.
    const char* NotSuccess;
    /// Logged when the answer names an error code other than the limit, then the message and the body.
    const char* NotSucceed;
    /// Logged when the answer is no object, then the message and the body.
    const char* Invalid;
    const char* ExceedLimit;
    /// Logged when the limit is reached, then the message and the body.
    const char* ExceedLimitLog;
    /// The phone request hands over the body of an invalid answer, the mailbox request nothing.
    bool PassesInvalidBody;
};

constexpr CodeRequest kPhoneCode{"/sms/verification/code",
                                 "Fail Request Phone Verification Code while not success. data=",
                                 "Fail Request Phone Verification Code while response not succeed.message=",
                                 "Fail Request Phone Verification Code while response dict invalid.message=",
                                 "get phone code exceed limit",
                                 "get phone code exceed limit. message = ",
                                 true};
constexpr CodeRequest kMailboxCode{"/email/verification/code",
                                   "Fail Request Mailbox Verification Code while response not succeed.message=",
                                   "Fail Request Mailbox Verification Code while response not succeed.message=",
                                   "Fail Request Mailbox Verification Code while response dict invalid.message=",
                                   "get mailbox code exceed limit",
                                   "get mailbox code exceed limit. message = ",
                                   false};

void ReadCodeAnswer(const CodeRequest& request, const std::string& message, const std::string& content,
                    const SDKAuthImplement::AuthCallBack& callBack)
{
    const std::string invalid = request.Invalid;
    try {
        const Json answer = CommonUtil::String2dict(content);
        if (IsBlank(content) || !answer.IsObject()) {
            SdkLog("{0}{1} data={2}", invalid, message, Secrets::MaskData(content));
            callBack(Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message=" + message,
                     request.PassesInvalidBody ? content : "");
            return;
        }
        bool isSuccess = false;
        ReadMember(answer, "success", isSuccess);
        if (isSuccess) {
            callBack(Code::AUTH_SUCCESS, message, content);
            return;
        }
        if (!answer.Contains("error_code")) {
            if (request.PassesInvalidBody) {
                SdkLog("{0}{1}", request.NotSuccess, content);
            } else {
                SdkLog("{0}{1} data={2}", request.NotSuccess, message, content);
            }
            callBack(Code::AUTH_UNKNOWN_ERROR, message, content);
            return;
        }
        int errorCode = 0;
        ReadMember(answer, "error_code", errorCode);
        if (errorCode == static_cast<int>(Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT)) {
            SdkLog("{0}{1}, data = {2}", request.ExceedLimitLog, message, content);
            callBack(Code::AUTH_GET_VERIFICATION_CODE_EXCEED_LIMIT, request.ExceedLimit, content);
            return;
        }
        SdkLog("{0}{1} data={2}", request.NotSucceed, message, content);
        callBack(Code::AUTH_UNKNOWN_ERROR, message, content);
    } catch (...) {
        const std::string error = CommonUtil::CurrentExceptionMessage();
        SdkLog("{0}{1}", invalid, error);
        callBack(Code::AUTH_UNKNOWN_ERROR,
                 request.PassesInvalidBody ? "response dict invalid. message=" + error
                                           : "Request Mailbox Verification Code Cause Exception. e=" + error,
                 std::string());
    }
}

void AskForCode(const CodeRequest& request, JsonObject fields, const SDKAuthImplement::AuthCallBack& callBack)
{
    SDKCore::ZUBAccountRequest(Names::ServerName::Auth, request.Path, Method::Post, std::move(fields),
                               [&request, callBack](bool, const std::string& message, const std::string& content) {
                                   ReadCodeAnswer(request, message, content, callBack);
                               });
}

void Verify(const char* path, JsonObject fields, const SDKAuthImplement::AuthCallBack& callBack)
{
    SDKCore::ZUBAccountRequest(Names::ServerName::Auth, path, Method::Post, std::move(fields),
                               [callBack](bool success, const std::string& message, const std::string& content) {
                                   callBack(success ? Code::AUTH_SUCCESS : Code::AUTH_UNKNOWN_ERROR, message, content);
                               });
}

/// Takes the certified state from the answer; throws FormatError at the first member that is missing or bad.
void ReadCertification(const Json& answer, SDKAuthResultInfo& result)
{
    const auto read = [&answer](std::string_view key, auto& field) {
        if (!answer.Contains(key) || answer.Get(key).IsNull()) {
            throw FormatError(Concat("the answer has no ", key));
        }
        ReadMember(answer, key, field);
    };
    read("fail_count", result.anti_fail_count);
    read("status", result.anti_status);
    read("is_adult", result.anti_is_adult);
    read("play_left_seconds", result.anti_play_left_seconds);
    read("play_end_at", result.anti_play_end_at);
    read("is_holiday", result.anti_is_holiday);
    read("status_latest", result.anti_status_latest);
    read("is_play_allow_time", result.isPlayAllowTime);
}

} // namespace

void SDKAuthImplement::RequestPhoneCode(const std::string& phone, const AuthCallBack& callBack)
{
    AskForCode(kPhoneCode, {{"phone_number", phone}, {"game_name", Product::Current().Name}}, callBack);
}

void SDKAuthImplement::GetMailboxCode(const std::string& mailAddress, const AuthCallBack& callback)
{
    AskForCode(kMailboxCode,
               {{"email", mailAddress},
                {"game_name", Product::Current().Name},
                {"language", Foundation::LocaleLanguageCode()}},
               callback);
}

void SDKAuthImplement::VerifyPhoneCode(const std::string& phone, const std::string& code, const AuthCallBack& callBack)
{
    Verify("/sms/verify/verification/code", {{"phone_number", phone}, {"verification_code", code}}, callBack);
}

void SDKAuthImplement::VerifyMailboxCode(const std::string& mailAddress, const std::string& code,
                                         const AuthCallBack& callback)
{
    Verify("/email/verify/verification/code", {{"email", mailAddress}, {"verification_code", code}}, callback);
}

void SDKAuthImplement::MakeCertification(const std::string& name, const std::string& idCard,
                                         const AuthCallBack& callBack)
{
    JsonObject fields{
        {"id_name", name}, {"id_num", idCard}, {"account_id", V3SDKManager::Instance().AuthResultInfo.account_id}};
    SDKCore::ZUBAccountRequest(
        Names::ServerName::Auth, "/account/idcard/authentication", Method::Post, std::move(fields),
        [callBack](bool, const std::string& message, const std::string& content) {
            const Json answer = CommonUtil::String2dict(content);
            if (IsBlank(content) || !answer.IsObject()) {
                SdkLog("Fail make certification while response dict invalid.message={0}", message);
                callBack(Code::AUTH_UNKNOWN_ERROR, "response dict invalid. message=" + message, std::string());
                return;
            }
            if (!answer.Get("error_code").Text().empty()) {
                SdkLog("Fail make certification while errorCode invalid.message={0} data={1}", message, content);
                callBack(Code::AUTH_UNKNOWN_ERROR, "ErrorCode invalid. message=" + message, std::string());
                return;
            }
            try {
                ReadCertification(answer, V3SDKManager::Instance().AuthResultInfo);
                callBack(Code::AUTH_SUCCESS, "Success!", GetCertificationInfo());
            } catch (const FormatError& error) {
                SdkLog("Exception make certification.message={0} e={1} data={2}", message, error.what(), content);
                callBack(Code::AUTH_UNKNOWN_ERROR,
                         Format("Exception make Certification! message={0} e={1}", message, error.what()),
                         std::string());
            }
        });
}

AntiAddictionInfo SDKAuthImplement::GetCertificationInfo()
{
    return V3SDKManager::Instance().AuthResultInfo.GetAntiAddictionInfo();
}

} // namespace ZUB
