/*
 * Decodes any row through the description its class supplies by `AsValue`.
 */
#include "config/records/ICfg.h"

#include "config/codec/ValueCodec.h"

namespace Cfg {

void ICfg::Decode(ByteReader& reader)
{
    DecodeValue(reader, AsValue());
}

} // namespace Cfg
