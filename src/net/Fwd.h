/*
 * Forward declarations that let headers name network types without their definitions.
 */
#pragma once

#include "core/Fwd.h"
#include "protocol/Fwd.h"

namespace QEL {

class IConnection;
class IHandlerMessage;
class IPack;
class NetConnector;
class PooledMemoryStream;
class TCPClient;

} // namespace QEL
