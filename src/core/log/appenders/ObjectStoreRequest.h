#pragma once

#include "base/time/DateTime.h"
#include "core/Fwd.h"
#include "engine/http/HttpRequest.h"

#include <string>

namespace QEL {

struct ObjectStoreAccount
{
    std::string Endpoint; ///< Scheme, host and port.
    std::string Region;
    std::string Bucket;
    std::string AccessKey;
    std::string SecretKey;
    std::string SessionToken; ///< Empty for lasting credentials.

    bool IsComplete() const { return !Endpoint.empty() && !Bucket.empty() && !AccessKey.empty() && !SecretKey.empty(); }
};

/// A request that stores one object, with the store's version 4 signature. The secret key itself is not sent.
HttpRequest MakePutObjectRequest(const ObjectStoreAccount& account, std::string_view key, Bytes content,
                                 DateTime utcNow);

} // namespace QEL
