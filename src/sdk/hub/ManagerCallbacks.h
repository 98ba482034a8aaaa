#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <string>

namespace ZUB {

struct ClientConfig;
struct EntranceResult;

/// Success, message, data.
using ManagerCallback = Action<bool, const std::string&, const std::string&>;
using EntranceCallBack = ManagerCallback;
/// Whether an advertising id could be had. The device id is ready either way.
using FoundationCallback = Action<bool>;

// Success, message, and the record: null after a failure, and valid only during the call.
using EntranceResultCallback = Action<bool, const std::string&, const EntranceResult*>;
using ClientConfigCallBack = Action<bool, const std::string&, const ClientConfig*>;

} // namespace ZUB
