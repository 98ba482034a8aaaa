#include "protocol/IMessage.h"

#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"

namespace cspb {

void IMessage::Decode(CodedInputStream& input)
{
    ResetFields();
    ReadFields(input);
}

void IMessage::Decode(ByteSpan body)
{
    CodedInputStream input(body);
    Decode(input);
}

Bytes IMessage::ToBytes() const
{
    CodedOutputStream output;
    Encode(output);
    return {output.Written().begin(), output.Written().end()};
}

} // namespace cspb
