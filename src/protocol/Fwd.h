#pragma once

namespace base {
class EnumTable;
}

namespace cspb {

using namespace base;

class CodedInputStream;
class CodedOutputStream;
class IMessage;
class MessageDump;
struct MessageType;

namespace wire {
struct Message;
}

} // namespace cspb
