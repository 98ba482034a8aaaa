#pragma once

#include "sdk/hub/ManagerCallbacks.h"
#include "sdk/request/Http2.h"

// Request callbacks that check a gateway's answer and pass it on as a record.

namespace ZUB {

Http2::RequestCallBack EntranceReader(EntranceResultCallback callback);
/// Judges by the body alone, whatever the status.
Http2::RequestCallBack ClientConfigReader(ClientConfigCallBack callback);

} // namespace ZUB
