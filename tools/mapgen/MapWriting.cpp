/*
 * Writes lengths and counts at one shared width, so a text's prefix changes together with every
 * count.
 */
#include "mapgen/MapWriting.h"

#include <cstdint>

namespace mapgen {

void WriteCount(base::ByteWriter& writer, size_t count)
{
    writer.WriteInt32(static_cast<int32_t>(count));
}

void WriteMapString(base::ByteWriter& writer, std::string_view text)
{
    WriteCount(writer, text.size());
    writer.WriteText(text);
}

} // namespace mapgen
