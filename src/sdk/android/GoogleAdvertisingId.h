#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <string>

namespace ZUB {

/// The Android side's own way to the advertising id, for devices on which the usual request fails.
class GoogleAdvertisingId
{
public:
    static constexpr const char* kJavaClass = "com.k8z.google.ads.AdvertisingId";

    /// Answers on the main thread; with "" and inside the call if that side is missing.
    static void LoadAdvertisingId(const Action<const std::string&>& callback);
};

} // namespace ZUB
