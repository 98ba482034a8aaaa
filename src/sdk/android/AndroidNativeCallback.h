#pragma once

#include "engine/java/JavaObject.h"
#include "sdk/request/Results.h"

#include <string>

namespace ZUB {

/// A Java listener that passes code, message and data on to `callback`, on the Java side's thread.
inline JavaObject AndroidNativeCallback(OnZubSDKFinish<std::string> callback = {})
{
    const auto passOn = [callback = std::move(callback)](int code, const std::string& msg, const std::string& data) {
        callback(true, code, msg, data);
    };
    return JavaObject("com.k8z.sdk.core.OnAndroidNativeCallback").Define("OnAndroidNativeCallback", passOn);
}

} // namespace ZUB
