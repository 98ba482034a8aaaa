/*
 * Declares the protocol types by name, for headers that need no full definitions.
 */
#pragma once

namespace base {
class EnumTable;
}

namespace cspb {

using namespace base;

class CodedInputStream;
class CodedOutputStream;
class IMessage;
class MessageBlock;
class MessageDump;
struct MessageType;

namespace wire {
struct Message;
}

} // namespace cspb
