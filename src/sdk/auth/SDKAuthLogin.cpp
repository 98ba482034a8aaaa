/*
 * Takes a player from stored or default credentials to an authorised character. AutoLogin settles
 * the platform and credentials, then UnifiedLogin chains the steps, each started from the callback
 * of the one before: InitAndLoginV3 prepares the engine, LoginV3 renews a token or logs in,
 * CharacterLogin fetches the characters, and SetCharacterInfo authorises the chosen one. Results
 * are shared through V3SDKManager and through the engine, whose Extension is stored by InitV3 and
 * read by LoginV3. InitAndLoginV3 fails at once unless V3SDKManager is already initialised.
 */
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "sdk/auth/AuthReports.h"
#include "sdk/auth/SDKAuth.h"
#include "sdk/auth/SDKAuthImplement.h"
#include "sdk/auth/SDKAuthRefreshManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/gateway/SDKGateway.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/push/SDKPush.h"
#include "sdk/users/SdkUserTable.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"
#include "sdk/util/Secrets.h"

// The log-in flows that the game uses: the automatic log-in, init and log-in, and the choice and authorisation of
// the character.

namespace ZUB {
namespace {

using Code = AuthV3CallbackCode;
using AuthReports::Batch;
using AuthReports::Line;
using Login::Platform;

SDKAuthImplement& Engine()
{
    return SDKAuthImplement::Instance();
}

/// Hands the game exactly one of its three answers, however the flow ends.
class OnceAuthCallBack final : public Object
{
public:
    explicit OnceAuthCallBack(Ptr<IAuthCallBack> callBack) : m_CallBack(std::move(callBack)) {}

    // This is a question to the game, so it does not use up the single answer that Take guards.
    // Without a callback it yields an empty id, which ChooseCharacter reads as no preference.
    Task<std::string> FilterCharacter(std::vector<CharacterStruct> characters)
    {
        if (!m_CallBack) {
            co_return "";
        }
        co_return co_await m_CallBack->FilterCharacter(std::move(characters));
    }
    void OnSuccess(const std::string& data)
    {
        if (Take()) {
            m_CallBack->OnSuccess(data);
        }
    }
    void OnCancel()
    {
        if (Take()) {
            m_CallBack->OnCancel();
        }
    }
    void OnFail(Code code, const std::string& message)
    {
        if (Take()) {
            m_CallBack->OnFail(code, message);
        }
    }

private:
    // Lets the first of OnSuccess, OnCancel and OnFail through and turns away later ones: exchange
    // returns the old flag while setting it, so the first call sees false and the second sees
    // true. With a null callback the && stops early, and the callers do not touch the pointer.
    bool Take() { return m_CallBack && !std::exchange(m_IsAnswered, true); }

    Ptr<IAuthCallBack> m_CallBack;
    bool m_IsAnswered = false;
};

/// The characters of a query's answer that read; none if the answer is no list of them.
std::optional<std::vector<CharacterStruct>> CharactersOf(const std::string& content)
{
    const Json answer = CommonUtil::String2dict(content);
    // nullopt means that the answer is no object or has no character field; an empty vector means
    // that the field gave no readable entry. CharacterLogin has a separate message for each case.
    if (!answer.IsObject() || !answer.Contains("characters")) {
        return std::nullopt;
    }
    std::vector<CharacterStruct> characters;
    for (const Json& entry : answer.Get("characters").Items()) {
        CharacterStruct character;
        // An entry that SaveData turns down is dropped without failing the rest: three entries
        // with one rejected give a vector of two.
        if (character.SaveData(entry)) {
            characters.push_back(std::move(character));
        }
    }
    return characters;
}

// Builds the record that SetCharacterInfo stores for the session. Icon becomes IconUrl, and any
// field not named here keeps its default.
SDKCharacterInfo CharacterInfoOf(const CharacterStruct& character)
{
    return {.CharacterId = character.CharacterId,
            .ServerId = character.ServerId,
            .NickName = character.NickName,
            .IconUrl = character.Icon};
}

/// Lets the game pick one of the characters, and authorises it.
Task<> ChooseCharacter(std::vector<CharacterStruct> characters, Ptr<OnceAuthCallBack> callBack)
{
    // Stays empty if the game's choice throws, so the blank check below falls back to the first
    // character and the log-in goes on.
    std::string chosen;
    try {
        // Passes a copy, because the lookup below still needs this coroutine's own list after the
        // game has answered.
        chosen = co_await callBack->FilterCharacter(characters);
    } catch (...) {
        SdkLog("FilterCharacter failed, the first character is taken: {0}", CommonUtil::CurrentExceptionMessage());
    }
    // front() needs a non-empty list, which CharacterLogin ensures before it starts this
    // coroutine. The pointer stays valid because the vector lives in the coroutine frame and is
    // not changed.
    const CharacterStruct* character = &characters.front();
    if (!IsBlank(chosen)) {
        const auto found = std::ranges::find(characters, chosen, &CharacterStruct::CharacterId);
        // A filled-in id that matches no character is a failure, not a reason to fall back: with
        // characters 7 and 9, an answer of 8 ends in OnFail, while a blank answer picks 7.
        if (found == characters.end()) {
            callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, "No matching character info");
            co_return;
        }
        character = &*found;
    }
    // The callback keeps its own hold on callBack, as this coroutine may have finished by the time
    // the gateway answers.
    SDKAuth::SetCharacterInfo(
        CharacterInfoOf(*character), [callBack](Code code, const std::string& message, const AuthData& data) {
            SdkLog("SetCharacterInfo...code: {0}, message: {1}, data: {2}", EnumName(code), message, data.ToString());
            // Success has its own code in this step; comparing with AUTH_SUCCESS, as the log-in
            // step does, would turn an authorised character into a failure.
            if (code == Code::AUTH_SET_CHARACTER_SUCCESS) {
                callBack->OnSuccess(data.Text());
            } else {
                callBack->OnFail(code, message);
            }
        });
}

// Each branch of the reply either fails through callBack or starts ChooseCharacter, which then
// gives the answer, so the game is not left waiting after a bad reply.
void CharacterLogin(const JsonObject& clientInfo, const Ptr<OnceAuthCallBack>& callBack)
{
    SDKGateway::CharacterQueryOrCreate(
        [callBack](bool success, const std::string& message, const std::string& content) {
            SdkLog("CharacterQueryOrCreate...success: {0}, characterMessage: {1}, characterData: {2}", success, message,
                   Secrets::MaskData(content));
            if (!success) {
                callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, message);
                return;
            }
            std::optional<std::vector<CharacterStruct>> characters = CharactersOf(content);
            if (!characters) {
                callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, "character list is empty");
            } else if (characters->empty()) {
                callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, "no characters");
            } else {
                // The task is not awaited, since its outcome reaches the game through callBack.
                // The list is moved into the coroutine so that it outlives this reply handler.
                ChooseCharacter(std::move(*characters), callBack);
            }
        },
        clientInfo);
}

void UnifiedLogin(SDKAuthInitparameter param, const Ptr<OnceAuthCallBack>& callBack)
{
    // Copied before param is moved into the call below, because the callback needs it later for
    // the character query.
    const JsonObject clientInfo = param.ClientInfo;
    // queryCharacterWhenLogin is passed as false, as CharacterLogin makes its own query once the
    // log-in has succeeded.
    SDKAuth::InitAndLoginV3(
        std::move(param),
        [callBack, clientInfo](Code code, const std::string& message, const AuthData& data) {
            SdkLog("InitAndLoginV3...loginCode: {0}, loginMessage: {1}, loginData: {2}", EnumName(code), message,
                   data.ToString());
            // A cancelled log-in must be sorted out before the general failure branch, which would
            // otherwise report it to the game as an error.
            if (code == Code::AUTH_USER_CANCEL) {
                callBack->OnCancel();
            } else if (code != Code::AUTH_SUCCESS) {
                callBack->OnFail(code, message);
            } else {
                CharacterLogin(clientInfo, callBack);
            }
        },
        false);
}

/// An Android record may stand for a phone or device account that the channel's own screen chose.
void ConvertAndroidRecord(SDKAuthInitparameter& param)
{
    // Records of other platforms, and Android records without a login_type, stay as they are.
    if (param.Platform != Platform::Android || !param.Args.contains("login_type")) {
        return;
    }
    const std::string loginType = param.Args.at("login_type").Text();
    // A missing key gives an empty text, so an incomplete record still changes its platform, with
    // that field blank.
    const auto text = [&param](const char* key) {
        return param.Args.contains(key) ? param.Args.at(key).Text() : std::string();
    };
    // The match is exact, and any login_type other than the two tested here leaves the record on
    // Android.
    if (loginType == "Phone") {
        SdkLog("Platform.Android convert to Platform.Phone");
        param.Platform = Platform::Phone;
        param.Phone = text("phone_number");
        param.Code = text("verification_code");
    } else if (loginType == "Anonymous") {
        SdkLog("Platform.Android convert to Platform.Anonymous");
        param.Platform = Platform::Anonymous;
        param.Account = text("account");
        param.Password = text("password");
    }
}

} // namespace

// An explicit platform goes on with the caller's other fields unchanged. Platform::Default picks
// up the last log-in if the user table has one, and otherwise falls back to an anonymous account
// for the device. An account or password that the caller filled in wins over a stored or derived
// one.
void SDKAuth::AutoLogin(SDKAuthInitparameter param, Platform platform, Ptr<IAuthCallBack> callBack)
{
    param.Platform = platform;
    if (platform == Platform::Default) {
        if (const std::optional<SDKAuthChannelUserInfo> last = SdkUserTable::Ins().GetLastInfo()) {
            // LoginType must follow the numbering of Platform, as the cast does not check it.
            // Unless the platform is Anonymous, nothing else is taken from the record.
            param.Platform = static_cast<Platform>(last->LoginType);
            if (param.Platform == Platform::Anonymous) {
                // The device's account that logged in last logs in again.
                param.Account = IsBlank(param.Account) ? last->UserId : param.Account;
                // The token saved with the record serves as the password of the anonymous account.
                param.Password = IsBlank(param.Password) ? last->Token : param.Password;
            }
        } else {
            param.Platform = Platform::Anonymous;
            if (IsBlank(param.Account)) {
                const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
                // A UDID of abc and a GameId of 42 give the account abc@42, so the same device has
                // a different account for each game id. Without app data the part after the @ is
                // empty.
                param.Account = Foundation::GetUDID() + "@" + (app ? app->GameId : "");
            }
            if (IsBlank(param.Password)) {
                param.Password = SDKAuthImplement::AnonymousDefaultPassword();
            }
        }
    }
    UnifiedLogin(std::move(param), New<OnceAuthCallBack>(std::move(callBack)));
}

void SDKAuth::InitAndLoginV3(SDKAuthInitparameter param, const AuthCallBack& callBack, bool queryCharacterWhenLogin)
{
    const AuthCallBack answer = AuthReports::Once(callBack);
    // Reported before the Android conversion, so this entry carries the platform that the caller
    // gave, while the later ones carry the converted platform.
    Batch(LogAction::CpInitAndLogin, param.ToString(), param.Platform);
    ConvertAndroidRecord(param);
    // Read after the conversion and before param is moved away, because the callbacks and reports
    // need the final platform.
    const Platform platform = param.Platform;
    SdkLog("Auth platform:{0} InitAndLoginV3", EnumName(platform));
    if (!V3SDKManager::Instance().isInit) {
        SdkLog("Auth platform:{0} Fail InitAndLoginV3,None init?", EnumName(platform));
        answer(Code::AUTH_UNKNOWN_ERROR, "Fail InitAndLoginV3,None init?", AuthData());
        Batch(LogAction::CpInitAndLoginCallback, "Fail InitAndLoginV3,None init?", platform);
        return;
    }
    Engine().InitV3(std::move(param), [platform, answer, queryCharacterWhenLogin](Code code, const std::string& message,
                                                                                  const AuthData& data) {
        Batch(LogAction::SdkLoginInitCallback,
              Line(EnumName(code), message, data, "Code: {0}, message: {1}, data: {2}"), platform);
        SdkLog("Auth platform:{0} InitAndLoginV3...InitV3 callback, code:{1}, message:{2}", EnumName(platform),
               EnumName(code), message);
        if (code == Code::AUTH_SUCCESS) {
            SdkLog("Auth platform:{0} InitAndLoginV3...InitV3 success, start LoginV3", EnumName(platform));
            // LoginV3 takes over the answer from here. The return keeps this branch away from the
            // lines below, which close a flow whose initialisation failed.
            LoginV3(platform, answer, queryCharacterWhenLogin);
            return;
        }
        SdkLog("Auth platform:{0} InitAndLoginV3...InitV3 failed, code:{1}, message:{2}", EnumName(platform),
               EnumName(code), message);
        answer(code, message, data);
        Batch(LogAction::CpInitAndLoginCallback,
              Line(EnumName(code), message, data, "Code: {0}, message: {1}, data: {2}"), platform);
    });
}

// Turns the raw result into a typed one. The lambda converts to AuthCallBack, so the call below
// reaches the overload above and not this one again. A success code alone is not enough: the text
// must also be a filled JSON object without an error_code before OnSuccess gets a model built from
// it.
void SDKAuth::InitAndLoginV3(SDKAuthInitparameter param, Ptr<IAuthLoginCallback> callBack, bool queryCharacterWhenLogin)
{
    InitAndLoginV3(
        std::move(param),
        [callBack](Code code, const std::string& message, const AuthData& data) {
            if (!callBack) {
                return;
            }
            if (code != Code::AUTH_SUCCESS) {
                callBack->OnFail(code, message);
                return;
            }
            const std::string text = data.Text();
            if (IsBlank(text)) {
                callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, "account login callback data is null");
                return;
            }
            try {
                const Json answer = CommonUtil::String2dict(text);
                // An object without members is refused as well, so {} fails here and does not
                // become an empty model.
                if (!answer.IsObject() || answer.Members().empty()) {
                    callBack->OnFail(Code::AUTH_UNKNOWN_ERROR,
                                     "account login callback data is not a json string, data = " +
                                         Secrets::MaskData(text));
                } else if (answer.Contains("error_code")) {
                    // An error body can arrive under a success code. If its error_msg is not a
                    // string, the failure goes out with an empty message.
                    const Json& reason = answer.Get("error_msg");
                    callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, reason.IsString() ? reason.AsString() : "");
                } else {
                    callBack->OnSuccess(Model::AccountLoginModel::FromJson(answer));
                }
            } catch (...) {
                callBack->OnFail(Code::AUTH_UNKNOWN_ERROR, "parse account login callback data cause exception, e = " +
                                                               CommonUtil::CurrentExceptionMessage());
            }
        },
        queryCharacterWhenLogin);
}

// Turns separate arguments into the record that the engine's InitV3 takes. A udid is needed on
// every platform, a user and a password only for Anonymous. The first gap found is the one
// reported, so an empty udid hides an empty user.
void SDKAuth::InitV3(Platform platform, const AuthCallBack& callback, const std::string& extension,
                     const std::string& user, const std::string& password, const std::string& udid)
{
    const AuthCallBack answer = AuthReports::Once(callback);
    if (udid.empty()) {
        answer(Code::AUTH_MISSING_PARAMTERS, "Missing parameter : udid", std::string());
        return;
    }
    Engine().Udid = udid;
    if (platform == Platform::Anonymous && user.empty()) {
        answer(Code::AUTH_MISSING_PARAMTERS, "Missing parameter : user", std::string());
        return;
    }
    if (platform == Platform::Anonymous && password.empty()) {
        answer(Code::AUTH_MISSING_PARAMTERS, "Missing parameter : password", std::string());
        return;
    }
    // Kept on the engine because LoginV3 has no extension parameter: it reads this field for both
    // the token renewal and the full log-in.
    Engine().Extension = extension;
    SDKAuthInitparameter param{.Platform = platform, .Udid = udid};
    // The same text plays a different part on each platform: permissions for Facebook, the app key
    // for GooglePlusV3. On other platforms it does not enter the record.
    if (platform == Platform::Facebook) {
        param.Permissions = extension;
    } else if (platform == Platform::GooglePlusV3) {
        param.AppKey = extension;
    } else if (platform == Platform::Anonymous) {
        param.Account = user;
        param.Password = password;
    }
    Engine().InitV3(std::move(param), answer);
}

// Tries to renew the token first and turns to the engine's full log-in only if that fails, so a
// session that can be renewed skips the second step.
void SDKAuth::LoginV3(Platform platform, const AuthCallBack& callBack, bool queryCharacterWhenLogin)
{
    SdkLog("Auth platform:{0} LoginV3", EnumName(platform));
    const AuthCallBack answer = AuthReports::Once(callBack);
    Engine().RefreshTokenV3(
        platform,
        [platform, answer, queryCharacterWhenLogin](Code code, const std::string& message, const AuthData& data) {
            const std::string line = Line(EnumName(code), message, data);
            Batch(LogAction::SdkRefreshTokenCallback, line, platform);
            // An invalid phone password goes straight to the game with its own code; the fallback
            // below would hide that code behind the result of another attempt.
            if (code == Code::AUTH_PHONE_LOGIN_PASSWORD_INVALID && platform == Platform::Phone) {
                answer(code, message, data);
            } else if (code == Code::AUTH_SUCCESS) {
                SdkLog("Auth platform:{0} RefreshTokenV3 success", EnumName(platform));
                answer(code, message, data);
            } else {
                SdkLog("Auth platform:{0} RefreshTokenV3 failed, start AuthImplement LoginV3", EnumName(platform));
                // The engine's log-in receives answer and decides the outcome. The return skips
                // the closing report, because a failed renewal is not yet the end of the flow.
                Engine().LoginV3(platform, answer, Engine().Extension, queryCharacterWhenLogin, false);
                return;
            }
            Batch(LogAction::CpInitAndLoginCallback, line, platform);
        },
        Engine().Extension);
}

// Makes the given character the session's current one and authorises it. CharacterInfo is replaced
// before the gateway answers and stays replaced after a failure, so a filled CharacterId alone
// does not show that the authorisation succeeded.
void SDKAuth::SetCharacterInfo(SDKCharacterInfo info, const AuthCallBack& callBack)
{
    const AuthCallBack answer = AuthReports::Once(callBack);
    Batch(LogAction::CpSetCharacterInfo, info.ToString());
    SdkLog("Auth SetCharacterInfo");
    if (IsBlank(info.CharacterId)) {
        constexpr const char* kEmpty = "ZUB SDK Error: SetCharacterInfo character is empty!";
        answer(Code::AUTH_SET_CHARACTER_ERROR, kEmpty, std::string());
        Batch(LogAction::CpSetCharacterInfoCallback, kEmpty);
        return;
    }
    // The refresh reads CharacterInfo, so its timer is stopped before that record changes. After a
    // failure it stays stopped until a later call succeeds.
    SDKAuthRefreshManager::Instance().Stop();
    // Copied out because info is moved away on the next line, while the log and the request still
    // need the id.
    const std::string characterId = info.CharacterId;
    V3SDKManager::Instance().CharacterInfo = std::move(info);
    SdkLog("Auth SetCharacterInfo...start CharacterAuthorize, CharacterId:{0}", characterId);
    DoCharacterAuthorize(characterId, [answer](bool success, const std::string& message, const AuthData& data) {
        Batch(LogAction::CpSetCharacterInfoCallback,
              Line(success ? "True" : "False", message, data, "success: {0}, message: {1}, data: {2}"));
        SdkLog("Auth SetCharacterInfo...CharacterAuthorize finished, success:{0}, message:{1}", success, message);
        Code code = Code::AUTH_SET_CHARACTER_SUCCESS;
        if (success) {
            SDKAuthRefreshManager::Instance().Init();
            SDKPush::PushAutoInit();
            UploadLogUtil::Instance().SetLogConfig(false);
        } else {
            code = Code::AUTH_SET_CHARACTER_ERROR;
            try {
                const Json answerBody = CommonUtil::String2dict(data.Text());
                // A ban needs both the code and the exact text. If only one of them matches, or
                // parsing throws, the general AUTH_SET_CHARACTER_ERROR stands.
                if (answerBody.Get("error_code").IntOr(0) == static_cast<int>(Code::AUTH_CHARACTER_BANNED_ERROR) &&
                    answerBody.Get("error_msg").Text() == "character is forbidden") {
                    code = Code::AUTH_CHARACTER_BANNED_ERROR;
                }
            } catch (...) {
                SdkLog("parse CharacterAuthorize callback data cause exception, e = {0}",
                       CommonUtil::CurrentExceptionMessage());
            }
            UploadLogUtil::Instance().UploadCallback(LogAction::CN_ZUB_CHARACTER_AUTH, EnumName(code), message,
                                                     data.ToString());
        }
        answer(code, message, data.Text());
    });
}

void SDKAuth::DoCharacterAuthorize(const std::string& characterID, const AuthBindCallBack& callBack)
{
    SdkLog("Auth DoCharacterAuthorize");
    const AuthBindCallBack answer = AuthReports::Once(callBack);
    SDKGateway::CharacterAuthorize(
        characterID, Join(",", DefaultScope()),
        [answer](bool success, const std::string& message, const std::string& content) {
            Batch(LogAction::SdkCharacterAuthorizeCallback,
                  Line(success ? "True" : "False", message, content, "success: {0}, message: {1}, data: {2}"));
            SdkLog("Auth DoCharacterAuthorize finished, success:{0}, message:{1}", success, message);
            // Only an answer that carries a character token of its own succeeds.
            const bool hasToken = success && !CommonUtil::String2dict(content).Get("jwt").Text().empty();
            if (hasToken) {
                // Stored before the answer goes out, so that whatever the callback starts already
                // finds the new gateway result.
                V3SDKManager::Instance().GateWayResultInfo.SetGateway2Info(content);
            }
            answer(hasToken, message, content);
        },
        false, std::nullopt);
}

} // namespace ZUB
