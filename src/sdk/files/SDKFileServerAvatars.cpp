/*
 * Uploads, downloads and caches the avatars of characters. The three uploads gather their form
 * fields, have CreateUploadHttpRequest build the request and meet in SendAvatarUpload, which drops
 * the character's cached avatar once the service has stored a new one. DownloadAvatar answers from
 * the cache when it may, then asks the service and writes a fitting answer back. The cache is one
 * JSON file per character id, and loading, writing and removing all get its path from
 * FetchAvatarCacheFilePath, so they agree on the place and on which ids are refused. No lock
 * guards these files; the code counts on running on the main thread.
 */
#include "sdk/files/Avatars.h"
#include "sdk/files/SDKFileServer.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Product.h"
#include "sdk/files/FileRequests.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/util/LogUtil.h"

#include <exception>

namespace ZUB {
namespace {

using FileCheckType = SDKFileServer::FileCheckType;
using FileCheckProvider = SDKFileServer::FileCheckProvider;
using AvatarsFinish = OnZubFinish<std::optional<Avatars>>;

constexpr const char* kNoAvatars = "the file service's answer holds no avatar";

/// Whether the answer to a download may replace the copy in the cache. An answer that never came, or a failure of
/// the service, says nothing about the avatar; a missing avatar does. Nor does a success without a picture (a 204).
bool IsWorthCaching(const Avatar& avatar)
{
    // Data that was never set and data of zero bytes count alike as no picture.
    const bool isEmptySuccess = avatar.code >= 200 && avatar.code < 300 && (!avatar.data || avatar.data->empty());
    // A 200 with a picture and a 404 are cached; a 204, a 503 and the -1 that AvatarOf sets for a
    // missing answer are not, so an older copy survives them.
    return avatar.code > 0 && avatar.code < 500 && !isEmptySuccess;
}

// The service's storage may use either of two header spellings; the first wins, and one that is
// present but empty counts as missing.
std::string FirstHeader(const HttpHeaders& headers, const char* oss, const char* amz)
{
    const std::string value = SDKFileServer::GetHttpHeaderValue(headers, oss);
    return value.empty() ? SDKFileServer::GetHttpHeaderValue(headers, amz) : value;
}

Avatar AvatarOf(const HttpResponse& response, const std::string& url)
{
    Avatar avatar;
    const bool answered = response.State == HttpState::Finished;
    // -1 lies outside the HTTP status codes and marks a request that got no answer.
    avatar.code = answered ? response.StatusCode : -1;
    avatar.url = url;
    // Without an answer the data stays unset, which differs from the empty data of an answer
    // without a body.
    if (answered) {
        avatar.data = response.Body;
    }
    avatar.avatarId = FirstHeader(response.Headers, "x-oss-meta-sys-avatar-id", "x-amz-meta-sys-avatar-id");
    avatar.avatarFrameId =
        FirstHeader(response.Headers, "x-oss-meta-sys-avatar-frame-id", "x-amz-meta-sys-avatar-frame-id");
    return avatar;
}

// check_type travels as the enumerator's name but file_type as its number, here "4", so
// renumbering FileType would change what the service receives.
TextMap AvatarFields(FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders)
{
    TextMap fields;
    fields["check_type"] = EnumName(checkType);
    fields["file_type"] = ToString(static_cast<int>(SDKFileServer::FileType::SysAvatar));
    if (!checkProviders.empty()) {
        fields["checker"] = SDKFileServer::ConvertCheckProviders(checkProviders);
    }
    return fields;
}

/// Sends an avatar upload and reads the stored copies from its answer. A usable answer makes the character's cached
/// avatar stale.
void SendAvatarUpload(std::optional<HttpRequest> request, const AvatarsFinish& callBack,
                      const SDKFileServer::V3UploadProgress& progress, const char* failureLog,
                      const char* failureReport)
{
    // An empty request means that building it was refused. The builders call no callback, so the
    // caller gets its answer here, within the upload call.
    if (!request) {
        SdkLog(failureLog);
        if (callBack) {
            callBack(false, Codes::CODE_FAIL, failureReport, std::nullopt);
        }
        return;
    }
    // Has to be set before the request is moved into Send below.
    request->OnUploadProgress = progress;
    // The avatar is of the character that uploads it, whoever the SDK names once the answer comes.
    const std::string character = V3SDKManager::Instance().CharacterInfo.CharacterId;
    FileRequests::Send(std::move(*request), [callBack, character](const HttpResponse& response) {
        const OnParse<std::optional<Avatars>> parser = [](const Json& answer) {
            return Avatars::CreateFromDict(answer, "result");
        };
        const AvatarsFinish finish = [callBack, character](bool succeeded, int code, const std::string& message,
                                                           const std::optional<Avatars>& avatars) {
            // Done before the callback runs and also when there is none: a game that calls
            // DownloadAvatar from its callback would otherwise get the old picture from the cache.
            // The result is ignored, since a character without a cached avatar is a normal case.
            if (code == Codes::CODE_SUCCEED && avatars) {
                SDKFileServer::RemoveCacheAvatar(character);
            }
            if (!callBack) {
                return;
            }
            // A success that holds no stored copy (a network's page, an empty answer, JSON of another shape) stored
            // nothing the game could show: it is a failure of the upload.
            if (succeeded && !avatars) {
                callBack(false, Codes::CODE_FAIL, kNoAvatars, std::nullopt);
                return;
            }
            callBack(succeeded, code, message, avatars);
        };
        // The parser yields the stored copies and `finish` receives them with the outcome, so the
        // check for missing copies above sees the result of the parsing.
        HttpResponseParser::Parse(response, parser, finish);
    });
}

// The name becomes the last part of a path, so it must not lead out of its folder: "42" passes,
// while "..", "../42" and "a/b" do not. The backslash is refused on all platforms because Windows
// takes it as a separator, and a zero character because file functions of the C kind would end the
// name there.
bool IsPlainFileName(const std::string& name)
{
    return !IsBlank(name) && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

std::string SDKFileServer::AvatarCachePath()
{
    return Path::Combine(Folders::Temporary(), "ZubAvatarCache");
}

// Keeps products with different identifiers apart under the shared cache folder. An identifier
// that could not serve as a folder name is replaced, so the path stays usable.
std::string SDKFileServer::AvatarCacheFolderName()
{
    const std::string& identifier = Product::Current().Identifier;
    return IsPlainFileName(identifier) ? identifier : "unknown";
}

// For character "42" the path is the cache folder, then the product's folder, then a file named
// "42" without an extension. Without content the path is merely put together and nothing is
// created, which is what loading and removing rely on. File errors while writing are passed on to
// the caller.
std::string SDKFileServer::FetchAvatarCacheFilePath(const std::string& characterId,
                                                    const std::optional<std::string>& content)
{
    if (!IsPlainFileName(characterId)) {
        return "";
    }
    const std::string folder = Path::Combine(AvatarCachePath(), AvatarCacheFolderName());
    const std::string path = Path::Combine(folder, characterId);
    if (content) {
        // Comes before the write, as the folder does not exist yet when the first avatar is
        // cached.
        Directory::Create(folder);
        File::WriteText(path, *content);
    }
    return path;
}

// The whole avatar, picture included, goes into the file and takes the place of an earlier one.
// False stands for no avatar, an id that is no plain file name, or a failed write.
bool SDKFileServer::CacheAvatar(const std::string& characterId, const std::optional<Avatar>& avatar)
{
    if (!avatar) {
        SdkLog("Fail cache avatar while avatarJson invalid.{0}", characterId);
        return false;
    }
    try {
        const std::string path = FetchAvatarCacheFilePath(characterId, avatar->ToJson().Dump());
        // A refused id shows up as an empty path rather than as an exception, so it has to be
        // tested here.
        return !path.empty() && File::Exists(path);
    } catch (const IoError& e) {
        SdkWarning("Fail cache avatar.{0}", e.what());
        return false;
    }
}

// A missing file is an ordinary miss and leaves no trace in the log.
std::optional<Avatar> SDKFileServer::LoadCachedAvatar(const std::string& characterId)
{
    const std::string path = FetchAvatarCacheFilePath(characterId);
    if (path.empty() || !File::Exists(path)) {
        return std::nullopt;
    }
    try {
        const std::string text = File::ReadText(path);
        // A blank file holds no avatar; it falls through to the removal below just as text that
        // cannot be parsed does.
        if (!IsBlank(text)) {
            return Avatar::FromJson(Json::Parse(text));
        }
    } catch (const std::exception& e) {
        SdkLog("Exception load invalid avatar cache.e={0}", e.what());
    }
    SdkLog("To remove load invalid avatar cache.characterId={0}", characterId);
    // Without this a damaged file would be read and fail again at the next load; once it is gone,
    // that load is a plain miss.
    File::Delete(path);
    return std::nullopt;
}

// False also means that there was nothing to remove, so it is not by itself a sign of trouble.
bool SDKFileServer::RemoveCacheAvatar(const std::string& characterId)
{
    const std::string path = FetchAvatarCacheFilePath(characterId);
    if (path.empty() || !File::Exists(path)) {
        SdkLog("Fail remove cache avatar while cacheFilePath invalid.{0}", characterId);
        return false;
    }
    return File::Delete(path);
}

// Reports once at most: either the cached avatar at once or the outcome of the download.
// `cacheEnable` decides whether the cached copy may answer; a fitting download is written to the
// cache in both cases. An empty character id fetches the current character's avatar but takes no
// part in the cache.
void SDKFileServer::DownloadAvatar(const std::string& characterId, int region, const OnZubFinish<Avatar>& callBack,
                                   bool cacheEnable)
{
    OnZubFinish<Avatar> report = callBack;
    if (cacheEnable) {
        if (const std::optional<Avatar> cached = LoadCachedAvatar(characterId)) {
            if (report) {
                report(true, Codes::CODE_SUCCEED, "From cached.", *cached);
            }
            // The download still runs, to refresh the cache for the next time.
            report = nullptr;
        }
    }
    // Refers to `report` after the cache had its turn, so once a cached avatar was delivered a
    // failed refresh stays silent.
    const auto fail = [&report](const char* message) {
        if (report) {
            report(false, Codes::CODE_FAIL, message, Avatar());
        }
    };
    const std::string url = GenerateFilePathPrefix(region, Type::AVATAR, characterId, "");
    if (url.empty()) {
        SdkLog("Fail download avatar while generate file path invalid.");
        fail("Generate file path invalid.");
        return;
    }
    // The request adds the client id to its own copy of the address; the avatar handed out below
    // keeps the address without it.
    std::optional<HttpRequest> request = CreateHttpRequest(url, HttpMethod::Get, {}, {});
    if (!request) {
        SdkLog("Fail download avatar while http request create fail.");
        fail("Http request create fail");
        return;
    }
    FileRequests::Send(std::move(*request), [characterId, url, report](const HttpResponse& response) {
        const Avatar avatar = AvatarOf(response, url);
        // The id is the name of the cache file, so an answer for a blank one has nowhere to go.
        if (!IsBlank(characterId) && IsWorthCaching(avatar)) {
            CacheAvatar(characterId, avatar);
        }
        if (report) {
            // How the download went is told by avatar.code, not by the first two arguments, which
            // are the same for any answer: 200 for a picture, 404 for a missing avatar, -1 for no
            // answer.
            report(true, Codes::CODE_SUCCEED, response.StatusMessage, avatar);
        }
    });
}

void SDKFileServer::UploadUserAvatar(const Bytes& file, const AvatarsFinish& callBack,
                                     const V3UploadProgress& uploadProgress, const std::string& dataMime,
                                     FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                                     const std::string& customDir)
{
    TextMap fields = AvatarFields(checkType, checkProviders);
    if (!IsBlank(customDir)) {
        fields["dir_suffix"] = customDir;
    }
    const std::string contentType = dataMime.empty() ? "image/jpeg" : dataMime;
    std::optional<HttpRequest> request;
    // The part's file name below is one of two fixed texts, so the content type is the one text to
    // check. When it is refused the request stays empty, and SendAvatarUpload reports that like
    // any other failure to build one.
    if (!FileRequests::LineBreakIn({contentType})) {
        request = CreateUploadHttpRequest("/upload/permanent", fields, {});
    }
    if (request) {
        // "image/jpeg" is sent as image.jpeg, and a type without "jpeg" in it, such as
        // "image/webp", as image.png.
        request->AddFile("file", file, Contains(contentType, "jpeg") ? "image.jpeg" : "image.png", contentType);
    }
    SendAvatarUpload(std::move(request), callBack, uploadProgress, "Fail create http while upload user avatar.",
                     "Create http fail while upload user avatar,NOT init?");
}

// Sends the id of an avatar as a form field and no picture, so there is no content type to check.
void SDKFileServer::UploadSystemAvatar(const std::string& sysAvatar, const AvatarsFinish& callBack,
                                       FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                                       const V3UploadProgress& progress)
{
    TextMap fields = AvatarFields(checkType, checkProviders);
    fields["avatar_id"] = sysAvatar;
    SendAvatarUpload(CreateUploadHttpRequest("/upload/permanent/avatar/metadata", fields, {}), callBack, progress,
                     "Fail create http while upload system avatar.NOT init?",
                     "Create http fail while upload system avatar,NOT init?");
}

// Differs from UploadSystemAvatar in the route and in the field that carries the id; the rest,
// dropping the cached avatar included, is shared.
void SDKFileServer::UploadSystemAvatarFrame(const std::string& sysAvatarFrame, const AvatarsFinish& callBack,
                                            FileCheckType checkType,
                                            const std::vector<FileCheckProvider>& checkProviders,
                                            const V3UploadProgress& progress)
{
    TextMap fields = AvatarFields(checkType, checkProviders);
    fields["avatar_frame_id"] = sysAvatarFrame;
    SendAvatarUpload(CreateUploadHttpRequest("/upload/permanent/avatarframe/metadata", fields, {}), callBack, progress,
                     "Fail create http while upload system avatar frame.NOT init?",
                     "Create http fail while upload system avatar frame,NOT init?");
}

} // namespace ZUB
