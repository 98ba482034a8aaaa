/*
 * Stores the files that characters upload and serves them again under two download prefixes. An
 * upload passes the check of its token and game, then of its content and size, gets a key of the
 * form game/character/permanent/..., and ends in `Keep`, which writes the bytes with a JSON
 * description beside them and answers with the addresses. `Download` reads both back through the
 * same key. The handlers work with the size limit and the list of uploads directly, while calls
 * from outside reach them through the HTTP host's `Run`.
 */
#include "sandbox/files/FileService.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/Hash.h"
#include "base/crypto/SecureRandom.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/NameService.h"

namespace sandbox {
namespace {

// `kNextMetaSuffix` ends in this suffix too, so one test for it covers both kinds of description,
// in `SafeName` as in `Download`.
constexpr const char* kMetaSuffix = ".meta";
/// The description written for bytes that are still to be written, beside the one of the bytes that are there.
constexpr const char* kNextMetaSuffix = ".next.meta";
/// The member of a description that holds the SHA-256 of the bytes that it describes.
constexpr const char* kDescribedHash = "sha256";
// These names serve twice: as members of the stored description and as the headers that `Download`
// sends.
constexpr const char* kAvatarIdHeader = "x-oss-meta-sys-avatar-id";
constexpr const char* kFrameIdHeader = "x-oss-meta-sys-avatar-frame-id";

// The code goes into the JSON body and the status into the HTTP answer, so a client may look at
// either.
Response Answer(int code, const std::string& message, int status)
{
    return Response::Of(Json::Object({{"code", code}, {"message", message}}), status);
}

/// A name made of letters, digits, ".", "-" and "_" alone, which no stored name ends like a file of metadata.
std::string SafeName(const std::string& name)
{
    std::string safe;
    for (const char c : name) {
        // Each byte outside the set becomes "_", so "my pic.png" turns into "my_pic.png" and a
        // letter of several bytes into several underscores. As slashes are replaced too, the
        // result is a single part of a path.
        safe += IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-' || c == '_' ? c : '_';
    }
    if (safe.empty() || safe == "." || safe == "..") {
        safe = "file";
    }
    // "a.meta" becomes "a.meta_", as it would otherwise be taken for the description of a file
    // "a". Callers also compare the result with the input to tell whether a name can be used as it
    // is.
    return safe.ends_with(kMetaSuffix) ? safe + "_" : safe;
}

/// A folder below the character's that the client names, as a path of safe names; none when it is no such path.
std::optional<std::string> SafeFolder(const std::string& folder)
{
    const std::string trimmed = Trim(folder, "/");
    if (trimmed.empty()) {
        // An empty folder is a valid answer, meaning directly below the character's; it differs
        // from none, which makes the callers refuse the request.
        return "";
    }
    for (const std::string& part : Split(trimmed, '/')) {
        // Names are refused here, not repaired: "/a/b/" gives "a/b", but "a//b", "a/../b" and "a
        // b" give none.
        if (part.empty() || SafeName(part) != part || part == "." || part == "..") {
            return std::nullopt;
        }
    }
    return trimmed;
}

// A missing file reads as empty text, which is no JSON, so missing, broken and half-written
// descriptions all give none, as does JSON that is not an object.
std::optional<Json> ReadMeta(const std::string& path)
{
    std::optional<Json> meta = Json::TryParse(File::TryReadText(path).value_or(""));
    return meta && meta->IsObject() ? std::move(meta) : std::nullopt;
}

/// What describes a stored file: its type, and the ids of a system avatar and frame that stand for it. A store writes
/// the new description beside the old one first, then the bytes, then the description in place: a store killed
/// between them leaves bytes that the description written for them still describes, old or new, never the new
/// picture with the old picture's description.
Json MetaOf(const std::string& path)
{
    if (const std::optional<Json> next = ReadMeta(path + kNextMetaSuffix)) {
        // The waiting description counts only if its hash fits the bytes on disk. When a store
        // changes the description alone, the bytes fit at once, and the new description holds from
        // the moment it is written.
        const std::optional<std::string> bytes = File::TryReadText(path);
        if (bytes && next->Get(kDescribedHash).Text() == Sha256Hex(*bytes)) {
            return *next;
        }
    }
    // A file without a description gets an empty object, so callers can read members with defaults
    // and add new ones.
    return ReadMeta(path + kMetaSuffix).value_or(Json::Object());
}

/// What the client sends as a form field, or the streamed upload as a header.
std::string FieldOrHeader(const Request& request, const std::string& name)
{
    // An empty field counts as missing, so the header is then used; a filled field wins over it.
    const std::string field = request.Param(name);
    return field.empty() ? request.Header(name) : field;
}

} // namespace

FileService::FileService(Sandbox& sandbox) : m_Sandbox(sandbox), m_Root(Path::Combine(sandbox.DataFolder(), "files"))
{
    Directory::Create(m_Root);
    // The files lie under their game and their character: a new character is none of those. A folder that is no
    // character's name, as one that the service did not make, holds none.
    for (const std::string& game : Directory::GetDirectories(m_Root)) {
        for (const std::string& character : Directory::GetDirectories(game)) {
            // Holding the names found on disk keeps a new character from getting an id whose
            // folder already has files, which would then appear as its own.
            m_Sandbox.Ids(IdKind::Character).HoldName(Path::GetFileName(character));
        }
    }
    HttpHost& http = sandbox.Http();
    NameService& names = sandbox.Get<NameService>();
    // The download addresses end without the slash, which the client adds.
    names.SetAddresses("fileserver-cdn-en-addr", {{.Port = http.Port(), .Path = TrimEnd(kEnglishCdn, "/")}});
    names.SetAddresses("fileserver-cdn-cn-addr", {{.Port = http.Port(), .Path = TrimEnd(kChineseCdn, "/")}});
    http.Post("/upload", [this](const Request& request) { return UploadBase64(request); });
    http.Post("/upload/new", [this](const Request& request) { return UploadNew(request); });
    http.Post("/upload/permanent", [this](const Request& request) { return UploadPermanent(request); });
    http.Post("/upload/permanent/avatar/metadata",
              [this](const Request& request) { return SetAvatarMetadata(request, "avatar_id", kAvatarIdHeader); });
    http.Post("/upload/permanent/avatarframe/metadata",
              [this](const Request& request) { return SetAvatarMetadata(request, "avatar_frame_id", kFrameIdHeader); });
    http.Get(std::string(kEnglishCdn) + "*", [this](const Request& request) { return Download(request, kEnglishCdn); });
    http.Get(std::string(kChineseCdn) + "*", [this](const Request& request) { return Download(request, kChineseCdn); });
}

void FileService::SetSizeLimit(size_t bytes)
{
    // The handlers read the limit, so it is changed through the host's `Run` and not directly from
    // the caller's thread.
    m_Sandbox.Http().Run([&] { m_SizeLimit = bytes; });
}

std::optional<std::string> FileService::Stored(const std::string& key) const
{
    std::optional<std::string> bytes;
    // The result is returned right after `Run`, so this relies on `Run` having carried out the
    // function by then. A key that leads out of the folder gives none, like a missing file.
    m_Sandbox.Http().Run([&] {
        if (Path::IsSafeRelative(key)) {
            bytes = File::TryReadText(PathOf(key));
        }
    });
    return bytes;
}

std::vector<std::string> FileService::Uploads() const
{
    std::vector<std::string> uploads;
    m_Sandbox.Http().Run([&] { uploads = m_Uploads; });
    return uploads;
}

// Returns the refusal, or none when the request may go on; only then are both the character and
// the game in `upload` fit to build a key from.
std::optional<Response> FileService::Check(const Request& request, Upload& upload) const
{
    const std::optional<std::pair<int64_t, int32_t>> character = m_Sandbox.Get<AccountService>().CharacterOf(request);
    if (!character) {
        return Answer(401, "token is invalid or expired", 401);
    }
    upload.CharacterId = character->second;
    // The Base64 form names no client; its files go to a folder of their own.
    upload.GameId = request.Query.contains("client_id") ? Split(request.Query.at("client_id"), ':').front() : "upload";
    // The game becomes the first folder of the key, so a name that `SafeName` would change is
    // refused. Changing it instead could let two games share a folder.
    if (upload.GameId.empty() || SafeName(upload.GameId) != upload.GameId) {
        return Answer(400, "client_id names no game", 400);
    }
    return std::nullopt;
}

std::optional<Response> FileService::CheckSize(size_t bytes) const
{
    // A file of exactly the limit still passes.
    if (bytes > m_SizeLimit) {
        return Answer(413, Format("the file is larger than {0} bytes", m_SizeLimit), 413);
    }
    return std::nullopt;
}

std::string FileService::PathOf(const std::string& key) const
{
    return Path::CombineInside(m_Root, key);
}

// The order decides which answer a client sees: a bad token comes before a missing file, and that
// before a size that is too large.
std::optional<Response> FileService::CheckFile(const Request& request, Upload& upload) const
{
    if (std::optional<Response> refusal = Check(request, upload)) {
        return refusal;
    }
    if (!request.Form.contains("file")) {
        return Answer(400, "a file is needed in the field \"file\"", 400);
    }
    return CheckSize(request.Form.at("file").size());
}

Response FileService::Keep(const std::string& key, const std::string& bytes, const std::string& contentType,
                           bool asText, const std::function<void(Json&)>& changeMeta)
{
    const std::string path = PathOf(key);
    Directory::Create(Path::GetDirectoryName(path));
    // Starts from the present description, so members that this store does not touch live on, such
    // as the frame's id when a new picture comes. It has to be read before anything is written.
    Json meta = MetaOf(path);
    meta.Set("type", contentType);
    if (changeMeta) {
        changeMeta(meta);
    }
    // Set after `changeMeta`, so that the hash always belongs to these bytes whatever the callback
    // did.
    meta.Set(kDescribedHash, Sha256Hex(bytes));
    const std::string described = meta.Dump();
    File::WriteText(path + kNextMetaSuffix, described);
    // Equal bytes are not written again, as when only an avatar's id changes. A missing file
    // differs even from empty bytes, so an id set before any picture still creates an empty file,
    // which `Download` can then serve with its headers.
    if (File::TryReadText(path) != bytes) {
        File::WriteText(path, bytes);
    }
    File::WriteText(path + kMetaSuffix, described);
    // Goes last, when the description in place says the same; deleted earlier, new bytes could
    // stand beside the old description.
    File::Delete(path + kNextMetaSuffix);
    // Each store adds its key, so an avatar that is stored twice is listed twice.
    m_Uploads.push_back(key);

    Json result = Json::Object();
    for (const auto& [region, cdn] : {std::pair("en", kEnglishCdn), std::pair("cn", kChineseCdn)}) {
        result.Set(region, Json::Object({{"code", 200}, {"visit_url", m_Sandbox.Http().Url(cdn + key)}}));
    }
    // With `asText` the result is a string that holds JSON, which the client has to parse once
    // more; otherwise it is a plain object. The permanent uploads use the string, the other two
    // the object.
    return Response::Of(
        Json::Object({{"code", 200}, {"message", "success"}, {"result", asText ? Json(result.Dump()) : result}}));
}

Response FileService::UploadBase64(const Request& request)
{
    Upload upload;
    if (std::optional<Response> refusal = Check(request, upload)) {
        return *refusal;
    }
    const std::optional<Json> body = Json::TryParse(request.Body);
    // Text that is no Base64, a body that is no JSON and a missing "content" all end as no picture
    // and get the same answer.
    const std::optional<Bytes> picture =
        body && body->Get("content").IsString() ? TryFromBase64(body->Get("content").AsString()) : std::nullopt;
    if (!picture) {
        return Answer(400, "the body holds no Base64 picture in \"content\"", 400);
    }
    // Measures the decoded picture, not the longer Base64 text, so the limit means the same for
    // each way of uploading.
    if (std::optional<Response> refusal = CheckSize(picture->size())) {
        return *refusal;
    }
    const std::optional<std::string> folder = SafeFolder(request.Query.GetOr("dir_prefix"));
    if (!folder) {
        return Answer(400, "dir_prefix is no folder", 400);
    }
    // The random part keeps files of one name apart: "a.png" sent twice to folder "x" gives two
    // keys of the form game/7/permanent/normal/x/<12 digits>-a.png.
    const std::string key = Format("{0}/{1}/permanent/normal/{2}{3}-{4}", upload.GameId, upload.CharacterId,
                                   folder->empty() ? "" : *folder + "/", NewGuidDigits().substr(0, 12),
                                   SafeName(request.Query.GetOr("file_name")));
    return Keep(key, ToText(*picture), request.Query.GetOr("data_mime", "application/octet-stream"), false);
}

Response FileService::UploadNew(const Request& request)
{
    Upload upload;
    if (std::optional<Response> refusal = CheckFile(request, upload)) {
        return *refusal;
    }
    const std::string& bytes = request.Form.at("file");
    // The folder may come as a field or as a header here; the name and type come with the file
    // itself.
    const std::optional<std::string> folder = SafeFolder(FieldOrHeader(request, "dir_prefix"));
    if (!folder) {
        return Answer(400, "dir_prefix is no folder", 400);
    }
    const std::string key = Format("{0}/{1}/permanent/normal/{2}{3}-{4}", upload.GameId, upload.CharacterId,
                                   folder->empty() ? "" : *folder + "/", NewGuidDigits().substr(0, 12),
                                   SafeName(request.FileNames.GetOr("file")));
    return Keep(key, bytes, request.FileTypes.GetOr("file", "application/octet-stream"), false);
}

Response FileService::UploadPermanent(const Request& request)
{
    Upload upload;
    if (std::optional<Response> refusal = CheckFile(request, upload)) {
        return *refusal;
    }
    const std::string& bytes = request.Form.at("file");
    const std::string fileType = request.Param("file_type");
    const std::string character = Format("{0}/{1}/permanent", upload.GameId, upload.CharacterId);
    const std::string contentType = request.FileTypes.GetOr("file", "application/octet-stream");
    // Both types share one fixed key, so a new picture overwrites the last one and its address
    // stays the same.
    if (fileType == "1" || fileType == "4") {
        // The picture of its own replaces a system avatar; the frame stays.
        return Keep(character + "/avatar", bytes, contentType, true, [](Json& meta) { meta.Remove(kAvatarIdHeader); });
    }
    if (fileType == "3") {
        const std::optional<std::string> folder = SafeFolder(request.Param("dir_suffix"));
        // Unlike `dir_prefix`, this folder must not be empty, since the key sets it as a part of
        // its own after "custom".
        if (!folder || folder->empty()) {
            return Answer(400, "dir_suffix is no folder", 400);
        }
        return Keep(Format("{0}/custom/{1}/{2}-{3}", character, *folder, NewGuidDigits().substr(0, 12),
                           SafeName(request.FileNames.GetOr("file"))),
                    bytes, contentType, true);
    }
    return Answer(400, "file_type is none of 1, 3 and 4", 400);
}

// Serves both metadata routes: `field` is the request's name for the id and `header` the member
// that keeps it. The id goes through the same `Keep` as a picture, so an avatar's id and a frame's
// id can be set one after the other without losing the first.
Response FileService::SetAvatarMetadata(const Request& request, const char* field, const char* header)
{
    Upload upload;
    if (std::optional<Response> refusal = Check(request, upload)) {
        return *refusal;
    }
    const std::string id = request.Param(field);
    // The id is later sent as a header's value, so only the characters that `SafeName` leaves
    // alone are taken.
    if (id.empty() || SafeName(id) != id) {
        return Answer(400, Format("{0} is needed, of letters and digits", field), 400);
    }
    const std::string key = Format("{0}/{1}/permanent/avatar", upload.GameId, upload.CharacterId);
    const std::string path = PathOf(key);
    // Hands the present bytes and type back to `Keep`, so that only the one id changes. Without a
    // picture the bytes are empty and the type is the general one.
    return Keep(key, File::TryReadText(path).value_or(""),
                MetaOf(path).Get("type").StringOr("application/octet-stream"), true,
                [&](Json& meta) { meta.Set(header, id); });
}

Response FileService::Download(const Request& request, const std::string& cdn) const
{
    // The route matches this prefix with "*", so the path is at least as long as `cdn` and the
    // rest is the key.
    const std::string key = request.Path.substr(cdn.size());
    // Descriptions lie beside the files but are no files of their own to a client, so they are
    // answered like a missing one.
    if (!Path::IsSafeRelative(key) || key.ends_with(kMetaSuffix)) {
        return Answer(404, "no such file", 404);
    }
    const std::string path = PathOf(key);
    const std::optional<std::string> bytes = File::TryReadText(path);
    if (!bytes) {
        return Answer(404, "no such file", 404);
    }
    const Json meta = MetaOf(path);
    Response response{.Body = *bytes, .ContentType = meta.Get("type").StringOr("application/octet-stream")};
    for (const char* header : {kAvatarIdHeader, kFrameIdHeader}) {
        // A header is sent only for an id that was set, so a client can tell a picture of the
        // player's own from a system avatar.
        if (meta.Contains(header)) {
            response.Headers[header] = meta.Get(header).Text();
        }
    }
    return response;
}

} // namespace sandbox
