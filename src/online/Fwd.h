/*
 * Declares classes by name, so that headers can refer to them without their definitions.
 */
#pragma once

#include "core/Fwd.h"

namespace QEL {

class AuthCallBack;
class Entrance;
class LLogin;
class PlatformInfo;
class SDKHandler;
class SDKStatistics;

} // namespace QEL
