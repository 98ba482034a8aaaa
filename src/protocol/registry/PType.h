#pragma once

#include "base/object/Ptr.h"
#include "protocol/Fwd.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace base {
template <class... Args>
class CallbackList;
}

namespace cspb {

/// The registry of message classes, by name and by id. RegisterTypes fills it on the main thread at start-up;
/// from then on any thread may read it.
class PType
{
public:
    /// Registering a class again changes nothing. Throws std::logic_error if another class already has its id.
    static void RegisterType(const MessageType& type);

    /// Takes the name without its namespace. Both throw std::out_of_range for a class that is not registered.
    static uint32_t MsgName2ID(std::string_view name);
    static Ptr<IMessage> InstantiateMsg(uint32_t id);

    /// Sorted by name.
    static std::vector<const MessageType*> RegisteredTypes();

    /// For presenting the error code of a reply, which comes with the reply's type name. Main thread only.
    static CallbackList<int32_t, std::string_view>& OnMessageGotErrorCode();
};

} // namespace cspb
