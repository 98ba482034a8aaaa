#pragma once

#include <string>
#include <vector>

namespace sandbox {

/// Files of a certificate authority and of one server certificate that it signed.
struct ChatCertificates
{
    std::string AuthorityFile;
    std::string CertificateFile;
    std::string KeyFile;
};

/// Makes a new authority in `folder` and signs a certificate for the given names with it, valid for a year. The
/// authority's key is not kept: nothing else can be signed by it later.
ChatCertificates WriteChatCertificates(const std::string& folder, const std::vector<std::string>& names);

} // namespace sandbox
