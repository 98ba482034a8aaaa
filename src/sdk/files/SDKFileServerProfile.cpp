#include "sdk/files/SDKFileServer.h"
#include "sdk/files/UserProfileConfig.h"

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/java/Java.h"
#include "sdk/dispatch/ThreadManager.h"
#include "sdk/files/FileRequests.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <exception>

namespace ZUB {
namespace {

using Status = SDKFileServer::SDKFileProfileStatus;

constexpr const char* kProfileActivity = "com.k8z.zub.sdkfileserver.profile.K8ZProfileActivity";
constexpr const char* kProfileInterface = "com.k8z.zub.sdkfileserver.profile.GetProfileInterface";

/// The request that is under way. Main thread.
struct ProfileState
{
    std::optional<UserProfileConfig> Config;
    std::optional<ProfileFileConfig> SentConfig;
    SDKFileServer::GetProfileUploadCallBack Callback;
    SDKFileServer::ProfileUploadProgress Progress;
    JavaObject Listener;
    JavaObject HostActivity;
};

ProfileState& State()
{
    static ProfileState state;
    return state;
}

std::string Wrapped(const char* member, const std::optional<std::string>& text)
{
    return Json::Object({{member, text ? Json(*text) : Json()}}).Dump();
}

/// A JSON text passes as it is; anything else is wrapped.
std::string ObjectOr(const char* member, const std::optional<std::string>& text)
{
    return text && text->starts_with('{') ? *text : Wrapped(member, text);
}

void Report(Status status, const std::string& message, const std::string& data)
{
    if (const SDKFileServer::GetProfileUploadCallBack& callback = State().Callback) {
        callback(status, message, data);
    }
}

void OnUploaded(bool success, const std::string& message, const std::string& content)
{
    if (!success) {
        SdkLog("SDKFS...LocalImageCallBack UploadFile !success");
        SDKFileServer::InvokeUserProfileUploadErrorCallback(message);
        return;
    }
    try {
        const Json answer = CommonUtil::String2dict(content);
        if (!answer.IsObject() || !answer.Contains("code")) {
            SdkLog("SDKFS...LocalImageCallBack UploadFile NONE response code. data={0}", content);
            SDKFileServer::InvokeUserProfileUploadErrorCallback(Format("NONE response code.data {0}", content));
            return;
        }
        const int code = answer.Get("code").IntOr(0);
        if (code == 200) {
            // The service may send the stored copies as an object or as the JSON text of one.
            const Json& result = answer.Get("result");
            SDKFileServer::InvokeUserProfileUploadSuccessCallback(message, result.IsString() ? result.AsString()
                                                                                             : result.Dump());
            return;
        }
        SdkLog("SDKFS...LocalImageCallBack UploadFile resCode != 200, = {0}", code);
        const Json& reason = answer.Get("message");
        SDKFileServer::InvokeUserProfileUploadErrorCallback(reason.IsNull() ? std::nullopt
                                                                            : std::optional(reason.Text()));
    } catch (const std::exception& e) {
        SdkLog("SDKFS...LocalImageCallBack UploadFile ex = {0}", e.what());
        SDKFileServer::InvokeUserProfileUploadErrorCallback(Format("parse error {0}", e.what()));
    }
}

/// Uploads a picked picture, if the request asks for that. Main thread.
void UploadPicked(const std::optional<std::string>& picture)
{
    const ProfileState& state = State();
    if (!state.Config || !state.SentConfig || state.SentConfig->UploadType != SDKFileServer::FileUploadType::Upload) {
        SdkLog("SDKFS...LocalImageCallBack file config null, return");
        return;
    }
    if (!picture || picture->empty()) {
        SdkLog("SDKFS...LocalImageCallBack buffer is null, return");
        return;
    }
    SdkLog("SDKFS...LocalImageCallBack do UploadProfile.size={0}", picture->size());
    SDKFileServer::UploadProfile(ToBytes(*picture), &OnUploaded, &SDKFileServer::InvokeProfileUploadProgressCallback,
                                 state.SentConfig->Mime, state.Config->CheckType, state.Config->CheckProviderList,
                                 state.Config->CustomDir);
}

/// The picker's answer, on the Java side's thread. All that follows runs on the main thread.
void LocalImageCallBack(int64_t code, const std::string& msg, const JavaObject& bytesObj)
{
    SdkLog("SDKFS...LocalImageCallBack code {0} , msg {1}", code, msg);
    std::optional<std::string> picture;
    if (code == 1) {
        try {
            picture = bytesObj.Get<std::string>("Buffer");
        } catch (const std::exception&) {
            picture.reset();
        }
    }
    ThreadManager::RunInMainThread([code, msg, picture] {
        if (code == 1) {
            SDKFileServer::InvokeUserProfileLocalSuccessCallback(msg, "");
            UploadPicked(picture);
        } else if (code == 2) {
            SDKFileServer::InvokeUserProfileCancelCallback(msg);
        } else {
            SDKFileServer::InvokeUserProfileErrorCallback(msg);
        }
    });
}

JavaObject HostActivity(const std::string& mainAndroidClassName)
{
    if (mainAndroidClassName.empty()) {
        SdkLog("GetUserProfile the class name of the activity is invalid");
        return {};
    }
    if (State().HostActivity) {
        return State().HostActivity;
    }
    try {
        State().HostActivity = Java::Class(mainAndroidClassName).Get<JavaObject>("currentActivity");
    } catch (const std::exception& e) {
        LogError(
            Format("[SDKFileServer] The host activity cannot be had from {0}: {1}", mainAndroidClassName, e.what()));
    }
    return State().HostActivity;
}

void LoadAndroidProfile(const JavaObject& activity, const ProfileFileConfig& config)
{
    SdkLog("SDKFS...LoadAndroidProfile");
    try {
        State().SentConfig = config;
        const std::string settings = config.ToJson().Dump();
        State().Listener = JavaObject(kProfileInterface).Define("LocalImageCallBack", &LocalImageCallBack);
        const JavaObject picker = Java::Class(kProfileActivity);
        picker.Call("setProfileInterface", State().Listener);
        picker.Call("FetchProfile", activity, settings);
    } catch (const std::exception& e) {
        SdkLog("SDKFS...LoadAndroidProfile ex:{0}", e.what());
        SDKFileServer::InvokeUserProfileErrorCallback(Format("call exception as:{0}", e.what()));
    }
}

} // namespace

void FileRequests::ForgetProfileRequest()
{
    State() = {};
}

Json ProfileFileConfig::ToJson() const
{
    Json tailor;
    if (Tailor) {
        tailor = Json::Object(
            {{"type", Tailor->Type}, {"width", Tailor->Width}, {"quality", Tailor->Quality}, {"size", Tailor->Size}});
    }
    return Json::Object({{"compressType", static_cast<int>(CompressType)},
                         {"uploadType", static_cast<int>(UploadType)},
                         {"authorities", Authorities ? Json(*Authorities) : Json()},
                         {"mime", Mime},
                         {"tailor", tailor}});
}

void SDKFileServer::SelectUserProfile(const std::optional<UserProfileConfig>& userProfileConfig,
                                      const GetProfileUploadCallBack& callBack,
                                      const ProfileUploadProgress& profileUploadProgress)
{
    SdkLog("GetUserProfile");
    if (!callBack) {
        SdkLog("GetUserProfile callBack is null, return");
        return;
    }
    ProfileState& state = State();
    state.Callback = callBack;
    state.Progress = profileUploadProgress;
    if (!userProfileConfig) {
        SdkLog("GetUserProfile userProfileConfig is null, return");
        InvokeUserProfileErrorCallback("userProfileConfig is null");
        return;
    }
    if (!userProfileConfig->FileConfig) {
        SdkLog("GetUserProfile userProfileConfig.FileConfig is null, return");
        InvokeUserProfileErrorCallback("userProfileConfig.FileConfig is null");
        return;
    }
    state.Config = userProfileConfig;
    const std::string& activityClass = userProfileConfig->AndroidMainActivityFullName;
    if (activityClass.empty()) {
        SdkLog("GetUserProfile android must has MainActivityFullName, return");
        InvokeUserProfileErrorCallback("android must has MainActivityFullName");
        return;
    }
    const JavaObject activity = HostActivity(activityClass);
    if (!activity) {
        SdkLog("GetUserProfile Main Activity not found, return");
        InvokeUserProfileErrorCallback("Main Activity not found at " + activityClass);
        return;
    }
    LoadAndroidProfile(activity, *userProfileConfig->FileConfig);
}

void SDKFileServer::GetUserProfile(const std::optional<UserProfileConfig>& userProfileConfig,
                                   const GetProfileUploadCallBack& callBack,
                                   const ProfileUploadProgress& profileUploadProgress)
{
    SelectUserProfile(userProfileConfig, callBack, profileUploadProgress);
}

void SDKFileServer::SelectUserAvatar(const std::optional<UserProfileConfig>& userProfileConfig,
                                     const GetProfileUploadCallBack& callBack,
                                     const ProfileUploadProgress& profileUploadProgress)
{
    SelectUserProfile(userProfileConfig, callBack, profileUploadProgress);
}

void SDKFileServer::UploadProfile(const Bytes& file, const V3UploadCallBack& callBack,
                                  const V3UploadProgress& uploadProgress, const std::optional<std::string>& dataMime,
                                  FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                                  const std::string& customDir)
{
    const auto report = [&callBack](const std::string& message) {
        if (callBack) {
            callBack(false, message, "");
        }
    };
    const std::string url =
        WithClientId(Names::SharedInstance().GetServerUrl(Names::ServerName::Fileserver) + "/upload/permanent");
    SdkLog("SDKFS...UploadProfile url:{0}", url);
    const FileType fileType = IsBlank(customDir) ? FileType::ProfilePhoto : FileType::CustomDir;
    const std::string contentType = dataMime.value_or("image/jpeg");
    if (const std::optional<std::string> refusal = FileRequests::LineBreakIn({contentType})) {
        SdkLog("SDKFS...UploadProfile {0}", *refusal);
        report(*refusal);
        return;
    }
    HttpRequest request = FileRequests::Create(url, HttpMethod::Post);
    request.AddField("check_type", EnumName(checkType));
    request.AddField("file_type", ToString(static_cast<int>(fileType)));
    if (!IsBlank(customDir)) {
        request.AddField("dir_suffix", customDir);
    }
    if (!checkProviders.empty()) {
        request.AddField("checker", ConvertCheckProviders(checkProviders));
    }
    request.AddFile("file", file, Contains(contentType, "jpeg") ? "image.jpeg" : "image.png", contentType);
    if (GlobalUtil::sCharacterJwtToken.empty()) {
        SdkLog("SDKFS...UploadProfile request CharacterJwtToken is null...return");
        report("character JWTToken error!");
        return;
    }
    request.Headers.Set(SDKCore::JWTTokenKey, SDKCore::CreateJWTToken(GlobalUtil::sCharacterJwtToken));
    request.OnUploadProgress = uploadProgress;
    SdkLog("SDKFS...UploadProfile Send request.fileType={0}", fileType);
    // The picture is of the character that uploads it, whoever the SDK names once the answer comes.
    const std::string character = V3SDKManager::Instance().CharacterInfo.CharacterId;
    FileRequests::Send(std::move(request), [callBack, character](const HttpResponse& response) {
        const Result<bool, bool> answer = MapAnswer(response, "upload success");
        if (answer.Data) {
            RemoveCacheAvatar(character);
        }
        const std::string content = answer.Data ? response.Text() : "";
        SdkLog("SDKFS...UploadProfile request isSuccess = {0}, message = {1}, content = {2}", answer.Code,
               answer.Message, content);
        if (callBack) {
            callBack(answer.Code, answer.Message, content);
        }
    });
}

void SDKFileServer::InvokeUserProfileErrorCallback(const std::optional<std::string>& errorMessage)
{
    Report(Status::ERROR, ObjectOr("err", errorMessage), "");
}

void SDKFileServer::InvokeUserProfileCancelCallback(const std::optional<std::string>& cancelMessage)
{
    Report(Status::CANCEL, ObjectOr("cancel", cancelMessage), "");
}

void SDKFileServer::InvokeUserProfileImageTooLargeCallback(const std::optional<std::string>& errorMessage)
{
    const bool isObject = errorMessage && !IsBlank(*errorMessage) && errorMessage->starts_with('{');
    Report(Status::IMAGE_TOO_LARGE, isObject ? *errorMessage : Wrapped("error", errorMessage), "");
}

void SDKFileServer::InvokeUserProfileLocalSuccessCallback(const std::optional<std::string>& successInfo,
                                                          const std::optional<std::string>& localUri)
{
    Report(Status::LOCAL_SUCCESS, Wrapped("success", successInfo), Wrapped("local_uri", localUri));
}

void SDKFileServer::InvokeUserProfileUploadErrorCallback(const std::optional<std::string>& errorMessage)
{
    Report(Status::UPLOAD_ERROR, ObjectOr("err", errorMessage), "");
}

void SDKFileServer::InvokeUserProfileUploadSuccessCallback(const std::optional<std::string>& successInfo,
                                                           const std::optional<std::string>& data)
{
    Report(Status::UPLOAD_SUCCESS, Wrapped("success", successInfo), ObjectOr("upload", data));
}

void SDKFileServer::InvokeProfileUploadProgressCallback(int64_t uploaded, int64_t length)
{
    if (const ProfileUploadProgress& progress = State().Progress) {
        progress(uploaded, length);
    }
}

void SDKFileServer::CallBackUserProfileError(const std::optional<std::string>& errorMessage)
{
    InvokeUserProfileErrorCallback(errorMessage);
}

void SDKFileServer::CallBackUserProfileCancel(const std::optional<std::string>& cancelMessage)
{
    InvokeUserProfileCancelCallback(cancelMessage);
}

void SDKFileServer::CallBackUserProfileLocalSuccess(const std::optional<std::string>& successInfo,
                                                    const std::optional<std::string>& localUri)
{
    InvokeUserProfileLocalSuccessCallback(successInfo, localUri);
}

void SDKFileServer::CallBackUserProfileUploadError(const std::optional<std::string>& errorMessage)
{
    InvokeUserProfileUploadErrorCallback(errorMessage);
}

void SDKFileServer::CallBackUserProfileUploadSuccess(const std::optional<std::string>& successInfo,
                                                     const std::optional<std::string>& data)
{
    InvokeUserProfileUploadSuccessCallback(successInfo, data);
}

void SDKFileServer::CallBackProfileUploadProgress(int64_t uploaded, int64_t length)
{
    InvokeProfileUploadProgressCallback(uploaded, length);
}

} // namespace ZUB
