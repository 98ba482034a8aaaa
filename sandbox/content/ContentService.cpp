/*
 * Serves the files of resource versions over HTTP from the data folder's "patch": the part of a
 * request's path after `/cdn/patch/` is the file's path below that folder. `PathOf` builds the
 * same paths for others to name.
 */
#include "sandbox/content/ContentService.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "sandbox/Sandbox.h"
#include "sandbox/http/HttpHost.h"

namespace sandbox {
namespace {

constexpr const char* kCdnPath = "/cdn";
constexpr std::string_view kPatchPath = "/cdn/patch/";

} // namespace

std::string ContentService::PathOf(const std::string& version, const std::string& file)
{
    return std::string(kPatchPath) + version + "/" + file;
}

ContentService::ContentService(Sandbox& sandbox)
    : m_Folder(Path::Combine(sandbox.DataFolder(), "patch")), m_CdnUrl(sandbox.Http().Url(kCdnPath))
{
    sandbox.Http().Get(std::string(kPatchPath) + "*", [this](const Request& request) { return Serve(request); });
}

std::string ContentService::VersionFolder(const std::string& version) const
{
    return Path::CombineInside(m_Folder, version);
}

std::string ContentService::NewestVersion() const
{
    std::string newest;
    for (const std::string& folder : Directory::GetDirectories(m_Folder)) {
        // Length goes before order, so "1.0.10" beats "1.0.9". Among names of equal length the one
        // listed later wins.
        if (std::string name = Path::GetFileName(folder); name.size() >= newest.size()) {
            newest = std::move(name);
        }
    }
    return newest;
}

Response ContentService::Serve(const Request& request) const
{
    const std::string name = request.Path.substr(kPatchPath.size());
    // The name comes from the request, so it must stay below the folder before it is joined to it.
    // A bad name and a missing file get the same 404.
    if (!Path::IsSafeRelative(name) || !File::Exists(Path::Combine(m_Folder, name))) {
        return {.Status = 404};
    }
    return {.Body = ToText(File::ReadBytes(Path::Combine(m_Folder, name)))};
}

} // namespace sandbox
