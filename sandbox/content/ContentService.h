#pragma once

#include "sandbox/Service.h"

#include <string>

namespace sandbox {

struct Request;
struct Response;

/// The content server. It serves the folder "patch" of the sandbox's data, which holds one folder for each resource
/// version, as the baker's `--patch` writes them. Any thread may call it.
class ContentService : public Service
{
public:
    /// The path of a version's file on the server: for faults and the journal. "*" stands for all of its files.
    static std::string PathOf(const std::string& version, const std::string& file);

    explicit ContentService(Sandbox& sandbox);

    /// What the entrance hands out as "cdn_url".
    const std::string& CdnUrl() const { return m_CdnUrl; }
    /// Where to put a version's files.
    std::string VersionFolder(const std::string& version) const;
    /// The version whose name sorts last, a longer name after a shorter one; empty when there is none.
    std::string NewestVersion() const;

private:
    Response Serve(const Request& request) const;

    std::string m_Folder;
    std::string m_CdnUrl;
};

} // namespace sandbox
