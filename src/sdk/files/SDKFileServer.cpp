/*
 * Builds requests to the file service, sends them and turns the raw answers into calls of the
 * caller's callback. The multipart uploads and DownloadFile go out through FileRequests, and their
 * completion lambdas judge the response with MapUploadAnswer or MapAnswer; the Base64 upload and
 * DownloadImage hand the caller's callback to Http2. The character token, the app info and the
 * current character are read from shared SDK state at the moment of the call, so a multipart
 * upload from memory before a token is there is refused. A refusal found while preparing is
 * reported inside the call, before it returns. The request and path builders send nothing and show
 * a refusal through the value they return.
 */
#include "sdk/files/SDKFileServer.h"

#include "base/bytes/Encoding.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "sdk/eventlog/LogAction.h"
#include "sdk/eventlog/UploadLogUtil.h"
#include "sdk/files/FileRequests.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/request/SDKCore.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/GlobalUtil.h"
#include "sdk/util/LogUtil.h"

#include <exception>

namespace ZUB {
namespace {

constexpr const char* kAlbumClass = "com.k8z.k8zalbum.K8ZAlbum";
constexpr const char* kNoToken = "character JWTToken error!";

// Looked up anew at each call, so a changed server address counts from the next request on.
std::string FileServerAddress()
{
    return Names::SharedInstance().GetServerUrl(Names::ServerName::Fileserver);
}

// Lets callers pass an empty callback, so the upload code can report at any point without testing
// for one.
void ReportUpload(const SDKFileServer::V3UploadCallBack& callBack, bool success, const std::string& message,
                  const std::string& content)
{
    if (callBack) {
        callBack(success, message, content);
    }
}

/// The multipart upload from memory that both named forms share.
void UploadFromMemory(const Bytes& file, const SDKFileServer::V3UploadCallBack& callBack, const std::string& fileName,
                      const std::string& contentType, const SDKFileServer::V3UploadProgress& uploadProgress,
                      SDKFileServer::FileCheckType checkType, const std::optional<std::string>& dirPrefix,
                      const std::vector<SDKFileServer::FileCheckProvider>& checkProviders)
{
    const std::string address = FileServerAddress();
    // Tested before the path is appended: an empty address plus "/upload/new" would no longer look
    // empty.
    if (address.empty()) {
        SdkLog("SDKFS...UploadFile...file server url invalid, return");
        ReportUpload(callBack, false, "File server url invalid", "");
        return;
    }
    const std::string url = SDKFileServer::WithClientId(address + "/upload/new");
    // Recorded ahead of the file name and token checks, so an upload refused by them leaves this
    // event too. A file of 2048 bytes is noted as {fileLength:2048}.
    UploadLogUtil::Instance().UploadCallback(LogAction::CN_ZUB_FILE_UPLOAD, "", "", "",
                                             Concat("{fileLength:", ToString(file.size()), "}"));
    SdkLog("SDKFS...UploadFile url:{0}", url);
    // Both texts end up in the header lines of the file's part in the multipart body, which is why
    // they are checked and the form fields are not.
    if (const std::optional<std::string> refusal = FileRequests::LineBreakIn({fileName, contentType})) {
        SdkLog("SDKFS...UploadFile {0}", *refusal);
        ReportUpload(callBack, false, *refusal, "");
        return;
    }
    HttpRequest request = FileRequests::Create(url, HttpMethod::Post);
    request.AddField("check_type", EnumName(checkType));
    // Without providers the field is left out altogether rather than sent empty.
    if (!checkProviders.empty()) {
        request.AddField("checker", SDKFileServer::ConvertCheckProviders(checkProviders));
    }
    if (dirPrefix) {
        request.AddField("dir_prefix", *dirPrefix);
    }
    request.AddFile("file", file, fileName, contentType);
    // The request exists by now but has not been sent, so returning here simply drops it.
    if (GlobalUtil::sCharacterJwtToken.empty()) {
        SdkLog("SDKFS...UploadFile CharacterJwtToken is null...return");
        ReportUpload(callBack, false, kNoToken, "");
        return;
    }
    // FileRequests::Create adds no SDK headers, so the token has to be set by hand.
    request.Headers.Set(SDKCore::JWTTokenKey, SDKCore::CreateJWTToken(GlobalUtil::sCharacterJwtToken));
    request.OnUploadProgress = uploadProgress;
    SdkLog("SDKFS...UploadFile send request");
    // The callback is captured by copy because the answer can come after this function has
    // returned, when the caller's reference may be gone.
    FileRequests::Send(std::move(request), [callBack](const HttpResponse& response) {
        const Result<bool, bool> answer = SDKFileServer::MapUploadAnswer(response, "Request success");
        // Data tells whether an answer came, Code whether it was a success. A 500 with a body is
        // therefore reported as false together with the body's text, while a broken connection is
        // reported as false with an empty text.
        const std::string content = answer.Data ? response.Text() : "";
        SdkLog("SDKFS...UploadFile request isSuccess = {0}, message = {1}, content = {2}", answer.Code, answer.Message,
               content);
        ReportUpload(callBack, answer.Code, answer.Message, content);
    });
}

} // namespace

// Created at the first call and then kept until the program ends; the language makes that first
// creation happen once even if threads race for it.
SDKFileServer& SDKFileServer::Instance()
{
    static SDKFileServer instance;
    return instance;
}

// An empty callback leaves the one kept earlier in place.
void SDKFileServer::OriginImageSelectView(GetImageCallback callBack)
{
    if (callBack) {
        getImageCallback = std::move(callBack);
    }
}

// A standard exception from the Java call ends in the log, so the game goes on without a picker
// instead of being torn down by it.
void SDKFileServer::OriginAndroidAlbum(const std::string& objectName, const std::string& methodName)
{
    SdkLog("SDKFS...InvokeAndroidAlbum.methodName={0} objectName={1}", methodName, objectName);
    try {
        Java::Class(kAlbumClass).Call("OpenAlbum", objectName, methodName);
    } catch (const std::exception& e) {
        SdkLog("Exception invoke android album.e={0}", e.what());
    }
}

void SDKFileServer::OriginAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName)
{
    SdkLog("SDKFS...OriginAndroidAlbumWithoutCompress");
    try {
        Java::Class(kAlbumClass).Call("OpenAlbumWithoutCompress", objectName, methodName);
    } catch (const std::exception& e) {
        SdkLog("Exception invoke android album without compress.e={0}", e.what());
    }
}

void SDKFileServer::InvokeAndroidAlbum(const std::string& objectName, const std::string& methodName)
{
    Instance().OriginAndroidAlbum(objectName, methodName);
}

void SDKFileServer::InvokeAndroidAlbumWithoutCompress(const std::string& objectName, const std::string& methodName)
{
    Instance().OriginAndroidAlbumWithoutCompress(objectName, methodName);
}

// Judges the decoded bytes, not the text, which is about a third longer. False covers three cases:
// no text, text that is no Base64, and a picture that is too large.
bool SDKFileServer::CheckImageSize(const std::optional<std::string>& base64String)
{
    if (!base64String) {
        return false;
    }
    const std::optional<Bytes> decoded = TryFromBase64(*base64String);
    if (!decoded) {
        SdkLog("Exception check image size.e={0}", "the text is no Base64");
        return false;
    }
    // The limit itself is excluded: 1048575 bytes, which is 1398100 Base64 characters, pass, and
    // 1048576 bytes do not.
    return decoded->size() < kImageSizeLimit;
}

void SDKFileServer::UploadImage(const std::string& imageBase64String, FileCheckType checkType, const std::string& env,
                                const std::string& dataMime, const std::string& mfileName,
                                const UploadImageCallBack& callback, const std::string& dirPrefix)
{
    SdkLog("SDKFS...UploadImage");
    // May hold the callback by reference, as it is used for refusals within this call and never
    // outlives it.
    const auto report = [&callback](bool success, const std::string& message) {
        if (callback) {
            callback(success, message, "");
        }
    };
    try {
        if (!CheckImageSize(imageBase64String)) {
            SdkLog("SDKFS...UploadImage...图片大于1M,请上传小于1M 的图片, return");
            report(false, "图片大于1M,请上传小于1M 的图片");
            return;
        }
        const std::string address = FileServerAddress();
        if (address.empty()) {
            SdkLog("SDKFS...UploadImage...file server url invalid, return");
            report(false, "File server url invalid");
            return;
        }
        // The values are escaped one by one, so a character with a meaning in a query cannot start
        // another parameter: the file name "a&b.png" travels as "a%26b.png".
        const std::string url =
            Format("{0}?access_token={1}&check_type={2}&env={3}&data_mime={4}&file_name={5}&dir_prefix={6}",
                   address + "/upload", "", UrlEncode(EnumName(checkType)), UrlEncode(env), UrlEncode(dataMime),
                   UrlEncode(mfileName), UrlEncode(dirPrefix));
        SdkLog("SDKFS...UploadImage url:{0}", url);
        const std::string body = Json::Object({{"content", imageBase64String}}).Dump();
        SdkLog("SDKFS...UploadImage...do post");
        TextMap headers{{"Content-Type", "application/x-www-form-urlencoded"}};
        // The service takes files from characters alone, this form too.
        if (!GlobalUtil::sCharacterJwtToken.empty()) {
            headers[std::string(SDKCore::JWTTokenKey)] = SDKCore::CreateJWTToken(GlobalUtil::sCharacterJwtToken);
        }
        // From here on the answer is no longer reported through the local lambda: the caller's own
        // callback goes along with the post.
        Http2::Post(url, Names::ServerName::Fileserver, body, callback, headers);
    } catch (const std::exception& e) {
        // A caller waits for its answer, so a failure to prepare is one too.
        SdkLog("SDKFS...UploadImage ex:{0}", e.what());
        report(false, e.what());
    }
}

void SDKFileServer::DownloadImage(const std::string& url, const DownloadCallBack& callback)
{
    const auto report = [&callback](const std::string& message) {
        if (callback) {
            callback(false, message, {});
        }
    };
    // Refused before any request is made; the callback then gets false, the message and no bytes.
    if (url.empty()) {
        SdkLog("SDKFS...DownloadImage...image url invalid, return");
        report("Url is empty.");
        return;
    }
    try {
        SdkLog("SDKFS...DownloadImage url:{0}", url);
        Http2::GetWithDownloadData(url, callback);
    } catch (const std::exception& e) {
        SdkLog("SDKFS...DownloadImage ex:{0}", e.what());
        report(e.what());
    }
}

void SDKFileServer::UploadFile(const Bytes& file, const V3UploadCallBack& callBack, const std::string& fileName,
                               const V3UploadProgress& uploadProgress, const std::string& dataMime,
                               const std::string& /*env*/, FileCheckType checkType,
                               const std::optional<std::string>& dirPrefix,
                               const std::vector<FileCheckProvider>& checkProviders)
{
    SdkLog("SDKFS...fileName:{0}", fileName);
    // An empty type falls back to the generic one for plain bytes, since nothing here looks into
    // the file to find out what it is.
    UploadFromMemory(file, callBack, fileName, dataMime.empty() ? "application/octet-stream" : dataMime, uploadProgress,
                     checkType, dirPrefix, checkProviders);
}

void SDKFileServer::UploadFile(const Bytes& file, const V3UploadCallBack& callBack,
                               const V3UploadProgress& uploadProgress, const std::string& dataMime,
                               const std::string& /*env*/, FileCheckType checkType,
                               const std::optional<std::string>& dirPrefix,
                               const std::vector<FileCheckProvider>& checkProviders)
{
    UploadFromMemory(file, callBack, "image.png", dataMime.empty() ? "image/png" : dataMime, uploadProgress, checkType,
                     dirPrefix, checkProviders);
}

// Any address may be given here, so there is no check of the character token and no client id is
// added.
void SDKFileServer::DownloadFile(const std::string& url, const DownloadCallBack& callBack,
                                 const V3DownloadProgress& downloadProgress)
{
    SdkLog("SDKFS...DownloadFile url:{0}", url);
    HttpRequest request = FileRequests::Create(url, HttpMethod::Get);
    request.OnDownloadProgress = downloadProgress;
    SdkLog("SDKFS...DownloadFile Send request");
    FileRequests::Send(std::move(request), [callBack](const HttpResponse& response) {
        Result<bool, bool> answer = MapAnswer(response, "Request success");
        // A success status without content, such as 204, would pass MapAnswer although there is no
        // file to hand over. It is turned into a failure, and Data is set to false so that the
        // content below stays empty.
        if (answer.Code && response.HasNoContentStatus()) {
            answer = {false, Format("the answer holds no file: {0} {1}", response.StatusCode, response.StatusMessage),
                      false};
        }
        // Data is also true for a finished answer with an error status, so a 404 delivers the
        // bytes of its error page. A caller must look at the success flag before it keeps the
        // bytes as the file.
        const Bytes content = answer.Data ? response.Body : Bytes();
        SdkLog("SDKFS...DownloadFile request isSuccess = {0}, message = {1}, content = {2}", answer.Code,
               answer.Message, Format("{0} bytes", content.size()));
        if (callBack) {
            callBack(answer.Code, answer.Message, content);
        }
    });
}

// Puts together address, game, character, "permanent" and type. With game id "g1" in the beta
// environment, character "42" and type "avatar", the part after the address is
// "g1-beta/42/permanent/avatar". When one of the address, game id or character is missing, `def`
// comes back unchanged, so a caller that passes "" can test for emptiness. Any region other than
// DOMESTIC takes the FileServerEN address.
std::string SDKFileServer::GenerateFilePathPrefix(int region, const std::string& type, const std::string& characterId,
                                                  const std::string& def)
{
    std::string address = Names::SharedInstance().GetServerUrl(region == DOMESTIC ? Names::ServerName::FileServerCN
                                                                                  : Names::ServerName::FileServerEN);
    if (address.empty()) {
        SdkLog("Fail generate file path prefix while file server address is null.");
        return def;
    }
    const std::optional<SDKAppInfo>& app = V3SDKManager::Instance().appInfo;
    if (!app || IsBlank(app->GameId)) {
        SdkLog("Fail generate file path prefix while game id is null.Please check SDK init?");
        return def;
    }
    // An empty id means the current character. An id of blanks is not empty, so it does not fall
    // back and is refused by the next check.
    const std::string character =
        characterId.empty() ? V3SDKManager::Instance().CharacterInfo.CharacterId : characterId;
    if (IsBlank(character)) {
        SdkLog("Fail generate file path prefix while character id is null.Please check SDK login?");
        return def;
    }
    // Evens out addresses configured with and without a closing slash, as the parts below are
    // appended without one in front.
    if (!address.ends_with('/')) {
        address += '/';
    }
    std::string game = app->GameId;
    // Beta and dev files get folders of their own beside the plain game id, which the other
    // environments use.
    if (app->Env == Names::Env::beta || app->Env == Names::Env::dev) {
        game += "-" + EnumName(app->Env);
    }
    // The id is one segment of the path, whatever it holds.
    std::string prefix = address + game + "/" + UrlEncode(character) + "/permanent";
    // With an empty type the prefix ends at "/permanent".
    if (!type.empty()) {
        prefix += "/" + type;
    }
    return prefix;
}

// Works for the current character alone and in the "normal" folder. `def` is the answer when no
// character is known.
std::string SDKFileServer::GenerateUploadPath(int region, const std::string& customName, const std::string& def)
{
    const std::string& character = V3SDKManager::Instance().CharacterInfo.CharacterId;
    if (IsBlank(character)) {
        SdkLog("Fail generate upload path while character id is null.Please check SDK login?");
        return def;
    }
    const std::string prefix = GenerateFilePathPrefix(region, Type::NORMAL, character, "");
    const std::string name = Trim(customName);
    // "pic.png" and "/pic.png" lead to the same path. The name is not escaped, so "a/b.png" keeps
    // its slash and names a file in a subfolder.
    return name.starts_with('/') ? prefix + name : prefix + "/" + name;
}

// Gives the same address that the uploads from memory post to, client id included.
std::string SDKFileServer::ConfigUploadUrl()
{
    const std::string address = FileServerAddress();
    return address.empty() ? "" : WithClientId(address + "/upload/new");
}

// Does not look for an id that is already there, so it must be applied once: an address from
// ConfigUploadUrl already carries the id and would get a second one from CreateHttpRequest.
std::string SDKFileServer::WithClientId(std::string url)
{
    if (!V3SDKManager::Instance().appInfo) {
        return url;
    }
    // With client id "7", "/a" becomes "/a?client_id=7" and "/a?x=1" becomes "/a?x=1&client_id=7".
    url += Contains(url, "?") ? "&" : "?";
    return url + "client_id=" + UrlEncode(SDKCore::ClientId());
}

// Calls no callback on a refusal; the caller has to test the result and report the failure itself.
// The request comes back with token and client id in place, so a caller adds no more than its file
// and its handlers before sending.
std::optional<HttpRequest> SDKFileServer::CreateHttpRequest(std::string url, HttpMethod method, const TextMap& fields,
                                                            const TextMap& headers)
{
    if (GlobalUtil::sCharacterJwtToken.empty()) {
        SdkLog("SDKFS...UploadProfile Fail create http request while CharacterJwtToken is null...return");
        return std::nullopt;
    }
    // Has to come before the client id is added, since a blank address with a query behind it
    // would no longer be blank.
    if (IsBlank(url)) {
        SdkLog("Fail create http request while url invalid.");
        return std::nullopt;
    }
    url = WithClientId(std::move(url));
    SdkLog("SDKFS... CreateHttpRequest url:{0}", url);
    HttpRequest request = FileRequests::Create(url, method);
    request.Headers.Set(SDKCore::JWTTokenKey, SDKCore::CreateJWTToken(GlobalUtil::sCharacterJwtToken));
    for (const auto& [name, value] : fields) {
        // An entry without a name is skipped, while one with an empty value is sent.
        if (!IsBlank(name)) {
            request.AddField(name, value);
        }
    }
    for (const auto& [name, value] : headers) {
        if (!IsBlank(name)) {
            request.Headers.Set(name, value);
        }
    }
    return request;
}

// The route is appended to the address as it stands, so it has to bring its own leading slash.
std::optional<HttpRequest> SDKFileServer::CreateUploadHttpRequest(const std::string& routeUrl, const TextMap& fields,
                                                                  const TextMap& headers)
{
    // Checked here because, behind the address, a blank route would go unnoticed by
    // CreateHttpRequest.
    if (IsBlank(routeUrl)) {
        SdkLog("Fail create upload http request while route url invalid.");
        return std::nullopt;
    }
    return CreateHttpRequest(FileServerAddress() + routeUrl, HttpMethod::Post, fields, headers);
}

// Gives the lower-case names joined by commas, in the order of the list and with repeats kept. An
// empty list gives an empty text, which is why the callers test the list first and leave the field
// out.
std::string SDKFileServer::ConvertCheckProviders(const std::vector<FileCheckProvider>& checkProviders)
{
    std::vector<std::string> names;
    for (const FileCheckProvider provider : checkProviders) {
        names.push_back(ToLower(EnumName(provider)));
    }
    return Join(",", names);
}

// Header names are compared without regard to case, as HTTP demands. A header that is missing
// gives an empty text.
std::string SDKFileServer::GetHttpHeaderValue(const HttpHeaders& headers, const std::string& key,
                                              const std::string& /*def*/)
{
    if (key.empty()) {
        return "";
    }
    std::vector<std::string> values;
    for (const auto& [name, value] : headers) {
        if (EqualsIgnoreCase(name, key)) {
            values.push_back(value);
        }
    }
    // A header that occurs more than once becomes one value, the way HTTP lets repeated headers be
    // combined: "1" and "2" give "1,2".
    return Join(",", values);
}

// A 404 gives false, its status message and true, so callers can still pass on the body; a request
// that broke off gives false, a description and false.
Result<bool, bool> SDKFileServer::MapAnswer(const HttpResponse& response, const std::string& successMessage)
{
    // The state comes first, as a request that did not finish has no status worth judging.
    if (response.State != HttpState::Finished) {
        return {false, HttpResponseParser::DescribeUnfinished(response), false};
    }
    if (response.HasSuccessStatus()) {
        return {true, successMessage, true};
    }
    return {false, response.StatusMessage, true};
}

// Catches the success that did not come from the file service, such as a 200 with a network's
// login page. Data stays true in that case, so the page's text still reaches the caller beside the
// failure.
Result<bool, bool> SDKFileServer::MapUploadAnswer(const HttpResponse& response, const std::string& successMessage)
{
    Result<bool, bool> answer = MapAnswer(response, successMessage);
    if (answer.Code) {
        // Answers that failed already are not parsed and keep their own message. An array such as
        // [1] is valid JSON but no object, so it is refused as well.
        const std::optional<Json> body = Json::TryParse(response.Text());
        if (!body || !body->IsObject()) {
            return {false, kNoJsonAnswer, true};
        }
    }
    return answer;
}

} // namespace ZUB
