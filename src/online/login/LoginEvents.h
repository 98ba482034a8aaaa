#pragma once

#include "sdk/auth/AuthV3CallbackCode.h"

#include <string>

// Raised by the log-in. `TEventLoginResult` stands with the connection's events.
namespace QEL {

/// A binding of a platform to the account has ended, other than at an account that owns characters already.
/// The sender is `LLogin`.
struct TEventPlayerAccountBinding
{
    ZUB::AuthV3CallbackCode Code = ZUB::AuthV3CallbackCode::AUTH_SUCCESS;
    std::string Msg;
};

/// The player switched to another platform's account. The sender is `LLogin`.
struct TEventServersUpdate
{};

/// The player has logged in and the game may start.
struct TEventLoginSuccss
{};

} // namespace QEL
