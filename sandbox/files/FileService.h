#pragma once

#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

class AccountService;

/// The file service and its download addresses. It keeps what characters upload as files under the data folder, so
/// that they outlast a restart, refuses files above a size limit, and serves them again under "/cdn/en/" and
/// "/cdn/cn/", with the ids of a character's system avatar and frame as headers of its avatar. Any thread may call it.
///
/// An upload answers {"code", "message", "result"}, "result" holding the stored copy by region: as an object for the
/// plain uploads and as the JSON text of one for the permanent ones.
class FileService : public Service
{
public:
    static constexpr size_t kDefaultSizeLimit = 4 * 1024 * 1024;
    static constexpr const char* kEnglishCdn = "/cdn/en/";
    static constexpr const char* kChineseCdn = "/cdn/cn/";

    explicit FileService(Sandbox& sandbox);

    void SetSizeLimit(size_t bytes);
    /// The bytes kept under a path of the download addresses, such as "q7/1001/permanent/avatar"; none when nothing
    /// lies there.
    std::optional<std::string> Stored(const std::string& key) const;
    /// The paths of the download addresses of all that has been uploaded, in the order of the uploads of this run.
    std::vector<std::string> Uploads() const;

private:
    struct Upload
    {
        std::string GameId;
        int32_t CharacterId = 0;
    };

    Response UploadBase64(const Request& request);
    Response UploadNew(const Request& request);
    Response UploadPermanent(const Request& request);
    Response SetAvatarMetadata(const Request& request, const char* field, const char* header);
    Response Download(const Request& request, const std::string& cdn) const;

    /// Who uploads, or the refusal.
    std::optional<Response> Check(const Request& request, Upload& upload) const;
    std::optional<Response> CheckSize(size_t bytes) const;
    /// Who uploads and whether the form's field "file" is there and within the limit, or the refusal.
    std::optional<Response> CheckFile(const Request& request, Upload& upload) const;
    /// Keeps the bytes and answers where they can be fetched.
    /// Stores an upload, and what describes it with `changeMeta`'s change.
    Response Keep(const std::string& key, const std::string& bytes, const std::string& contentType, bool asText,
                  const std::function<void(Json&)>& changeMeta = {});
    std::string PathOf(const std::string& key) const;

    Sandbox& m_Sandbox;
    std::string m_Root;
    size_t m_SizeLimit = kDefaultSizeLimit;
    std::vector<std::string> m_Uploads;
};

} // namespace sandbox
