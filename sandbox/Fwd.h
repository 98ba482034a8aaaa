/*
 * Forward declarations that let headers name sandbox types without including them.
 */
#pragma once

#include "protocol/Fwd.h"

namespace sandbox {

using namespace base;

class AccountService;
class GameHost;
class HttpHost;
class Sandbox;
class ServerClock;
class Session;

} // namespace sandbox
