#pragma once

#include "base/bytes/Bytes.h"
#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "engine/http/HttpRequest.h"
#include "sdk/request/Http2.h"
#include "sdk/request/Results.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZUB {

class Avatar;
class Avatars;
struct UserProfileConfig;

/// The client of the file service: uploads of pictures and files, downloads of any address, the path prefixes under
/// which a character's permanent files can be fetched, a character's avatar with its cache on the device, and the
/// player's profile picture through the phone's picker. Main thread, except where an operation says otherwise.
///
/// Every operation answers through its callback; a refusal is logged first and then reported with success false.
class SDKFileServer
{
public:
    enum class FileCheckType
    {
        NoCheck = 0,
        WeakCheck = 1,
        StrongCheck = 2,
    };
    enum class FileCheckProvider
    {
        Google = 0,
        Aliyun = 1,
    };
    enum class FileType
    {
        None = 0,
        ProfilePhoto = 1,
        CustomDir = 3,
        SysAvatar = 4,
        SysAvatarFrame = 5,
    };
    enum class CompressType
    {
        NoCompress = 0,
        Compress = 1,
    };
    enum class FileUploadType
    {
        NoUpload = 0,
        Upload = 1,
    };
    enum Region
    {
        OVERSEA = 0,
        DOMESTIC = 1,
    };
    /// The last folder of a path prefix.
    struct Type
    {
        static constexpr const char* AVATAR = "avatar";
        static constexpr const char* NORMAL = "normal";
    };

    /// Success, message, and the answer's text, which is empty when no answer came.
    using V3UploadCallBack = Action<bool, const std::string&, const std::string&>;
    /// Bytes sent and bytes in all.
    using V3UploadProgress = Action<int64_t, int64_t>;
    /// Success, message, and the answer's bytes.
    using DownloadCallBack = Action<bool, const std::string&, const Bytes&>;
    using V3DownloadProgress = Action<int64_t, int64_t>;
    using UploadImageCallBack = Action<bool, const std::string&, const std::string&>;
    using GetImageCallback = Action<const std::string&>;

    /// Profile picture reports: status, message, data.
    enum class SDKFileProfileStatus
    {
        LOCAL_SUCCESS = 1,
        CANCEL = 2,
        ERROR = 3,
        ERROR_COMPRESS = 4,
        UPLOAD_SUCCESS = 5,
        UPLOAD_ERROR = 6,
        IMAGE_TOO_LARGE = 7,
    };
    using GetProfileUploadCallBack = Action<SDKFileProfileStatus, const std::string&, const std::string&>;
    using ProfileUploadProgress = Action<int64_t, int64_t>;

    /// Pictures sent as Base64 must decode to fewer bytes than this.
    static constexpr size_t kImageSizeLimit = 1024 * 1024;
    /// The piece in which the streamed upload reads its file.
    static constexpr int64_t kStreamChunk = 65536;

    static SDKFileServer& Instance();
    static SDKFileServer& SharedManager() { return Instance(); }

    /// Keeps the callback when there is one; nothing reads it.
    void OriginImageSelectView(GetImageCallback callBack);
    void OriginAndroidAlbum(const std::string& objectName, const std::string& methodName);
    void OriginAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName);
    /// Opens the phone's album picker, which delivers the picture to the named object's method.
    static void InvokeAndroidAlbum(const std::string& objectName, const std::string& methodName);
    static void InvokeAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName);

    /// A picture as Base64 inside a JSON body.
    static void UploadImage(const std::string& imageBase64String, FileCheckType checkType, const std::string& env,
                            const std::string& dataMime, const std::string& mfileName,
                            const UploadImageCallBack& callback, const std::string& dirPrefix);
    static void DownloadImage(const std::string& url, const DownloadCallBack& callback);

    /// A multipart upload from memory under the given file name. `env` is not sent; a null `dirPrefix` leaves the
    /// field out, an empty one sends it empty.
    static void UploadFile(const Bytes& file, const V3UploadCallBack& callBack, const std::string& fileName,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::optional<std::string>& dirPrefix,
                           const std::vector<FileCheckProvider>& checkProviders);
    /// The same as "image.png".
    static void UploadFile(const Bytes& file, const V3UploadCallBack& callBack, const V3UploadProgress& uploadProgress,
                           const std::string& dataMime, const std::string& env, FileCheckType checkType,
                           const std::optional<std::string>& dirPrefix,
                           const std::vector<FileCheckProvider>& checkProviders);
    /// Streams the file from the disk on a thread of its own, never holding it whole. Progress and the result are
    /// brought to the main thread.
    static void UploadFile(const std::string& filePath, const V3UploadCallBack& callBack,
                           const V3UploadProgress& uploadProgress, const std::string& dataMime, const std::string& env,
                           FileCheckType checkType, const std::string& dirPrefix,
                           const std::vector<FileCheckProvider>& checkProviders);

    /// A plain GET of the address, without the SDK's headers or token.
    static void DownloadFile(const std::string& url, const DownloadCallBack& callBack,
                             const V3DownloadProgress& downloadProgress = {});

    /// Where a file of the current character under `customName` can be fetched from.
    static std::string GenerateUploadPath(int region, const std::string& customName, const std::string& def = "");

    // Avatars.

    static void DownloadAvatar(const std::string& characterId, int region, const OnZubFinish<Avatar>& callBack,
                               bool cacheEnable);
    static void UploadUserAvatar(const Bytes& file, const OnZubFinish<std::optional<Avatars>>& callBack,
                                 const V3UploadProgress& uploadProgress, const std::string& dataMime,
                                 FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                                 const std::string& customDir);
    static void UploadSystemAvatar(const std::string& sysAvatar, const OnZubFinish<std::optional<Avatars>>& callBack,
                                   FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                                   const V3UploadProgress& progress = {});
    static void UploadSystemAvatarFrame(const std::string& sysAvatarFrame,
                                        const OnZubFinish<std::optional<Avatars>>& callBack, FileCheckType checkType,
                                        const std::vector<FileCheckProvider>& checkProviders,
                                        const V3UploadProgress& progress = {});

    /// The folder of the avatar cache.
    static std::string AvatarCachePath();
    static std::string AvatarCacheFolderName();
    /// The cache file of a character, or empty for an id that is no plain file name. With content, the file is
    /// written.
    static std::string FetchAvatarCacheFilePath(const std::string& characterId,
                                                const std::optional<std::string>& content = std::nullopt);
    static bool CacheAvatar(const std::string& characterId, const std::optional<Avatar>& avatar);
    static std::optional<Avatar> LoadCachedAvatar(const std::string& characterId);
    static bool RemoveCacheAvatar(const std::string& characterId);

    // The profile picture.

    static void SelectUserProfile(const std::optional<UserProfileConfig>& userProfileConfig,
                                  const GetProfileUploadCallBack& callBack,
                                  const ProfileUploadProgress& profileUploadProgress = {});
    void GetUserProfile(const std::optional<UserProfileConfig>& userProfileConfig,
                        const GetProfileUploadCallBack& callBack,
                        const ProfileUploadProgress& profileUploadProgress = {});
    static void SelectUserAvatar(const std::optional<UserProfileConfig>& userProfileConfig,
                                 const GetProfileUploadCallBack& callBack,
                                 const ProfileUploadProgress& profileUploadProgress = {});
    static void UploadProfile(const Bytes& file, const V3UploadCallBack& callBack,
                              const V3UploadProgress& uploadProgress, const std::optional<std::string>& dataMime,
                              FileCheckType checkType, const std::vector<FileCheckProvider>& checkProviders,
                              const std::string& customDir);

    static void InvokeUserProfileErrorCallback(const std::optional<std::string>& errorMessage);
    static void InvokeUserProfileCancelCallback(const std::optional<std::string>& cancelMessage);
    static void InvokeUserProfileImageTooLargeCallback(const std::optional<std::string>& errorMessage);
    static void InvokeUserProfileLocalSuccessCallback(const std::optional<std::string>& successInfo,
                                                      const std::optional<std::string>& localUri);
    static void InvokeUserProfileUploadErrorCallback(const std::optional<std::string>& errorMessage);
    static void InvokeUserProfileUploadSuccessCallback(const std::optional<std::string>& successInfo,
                                                       const std::optional<std::string>& data);
    static void InvokeProfileUploadProgressCallback(int64_t uploaded, int64_t length);

    void CallBackUserProfileError(const std::optional<std::string>& errorMessage);
    void CallBackUserProfileCancel(const std::optional<std::string>& cancelMessage);
    void CallBackUserProfileLocalSuccess(const std::optional<std::string>& successInfo,
                                         const std::optional<std::string>& localUri);
    void CallBackUserProfileUploadError(const std::optional<std::string>& errorMessage);
    void CallBackUserProfileUploadSuccess(const std::optional<std::string>& successInfo,
                                          const std::optional<std::string>& data);
    void CallBackProfileUploadProgress(int64_t uploaded, int64_t length);

    // Shared with the avatars and the profile picture.

    static std::string GenerateFilePathPrefix(int region, const std::string& type, const std::string& characterId,
                                              const std::string& def);
    static bool CheckImageSize(const std::optional<std::string>& base64String);
    /// The upload address, or empty without a file service.
    static std::string ConfigUploadUrl();
    /// A request to the file service, not yet sent: none without a character token or an address.
    static std::optional<HttpRequest> CreateHttpRequest(std::string url, HttpMethod method, const TextMap& fields,
                                                        const TextMap& headers);
    static std::optional<HttpRequest> CreateUploadHttpRequest(const std::string& routeUrl, const TextMap& fields,
                                                              const TextMap& headers);
    static std::string ConvertCheckProviders(const std::vector<FileCheckProvider>& checkProviders);
    static std::string GetHttpHeaderValue(const HttpHeaders& headers, const std::string& key,
                                          const std::string& def = "");
    /// The answer table of the uploads and downloads: success, message, and whether there was an answer.
    static Result<bool, bool> MapAnswer(const HttpResponse& response, const std::string& successMessage);
    /// As `MapAnswer`, for an upload: a success must also carry a JSON object, which names where the file went.
    static Result<bool, bool> MapUploadAnswer(const HttpResponse& response, const std::string& successMessage);
    static constexpr const char* kNoJsonAnswer = "The file service's answer is no JSON object";
    /// The address with the client id in its query, unless the SDK has not started.
    static std::string WithClientId(std::string url);

    /// Ends the streamed uploads that run, and waits for their threads. The hub's shutdown calls it.
    static void Reset();

    /// The callback that the album picker was last asked for.
    GetImageCallback getImageCallback;
};

ENUM_NAMES(SDKFileServer::FileCheckType, NoCheck, WeakCheck, StrongCheck)
ENUM_NAMES(SDKFileServer::FileCheckProvider, Google, Aliyun)
ENUM_NAMES(SDKFileServer::FileType, None, ProfilePhoto, CustomDir, SysAvatar, SysAvatarFrame)

} // namespace ZUB
