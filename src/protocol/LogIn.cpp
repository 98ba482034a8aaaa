/*
 * Tells whether a request may come before log-in by comparing the address of its type with a short
 * fixed list; a type not listed gives false.
 */
#include "protocol/LogIn.h"

#include "protocol/messages/login.h"
#include "protocol/messages/player.h"

#include <array>

namespace cspb {

bool IsServedBeforeLogIn(const MessageType& request)
{
    static const std::array<const MessageType*, 4> kOpen = {&ServersReq::kType, &LoginReq::kType, &LogoutReq::kType,
                                                            &HeartBeatReq::kType};
    for (const MessageType* open : kOpen) {
        if (open == &request) {
            return true;
        }
    }
    return false;
}

} // namespace cspb
