// Map files come with the map data. Whatever their bytes, the readers give values or a `FormatError`, and never
// allocate for a count that the bytes cannot hold.
//
// Each input is a run of readers: a byte picks the next one, and its value follows.

#include "base/bytes/ByteReader.h"
#include "base/object/Object.h"
#include "map/utils/PropertyData.h"
#include "map/utils/Readers.h"

#include <array>
#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace QEL::Map;
    using Read = std::function<void(base::ByteReader&)>;
    static const std::array<Read, 10> readers = {
        [](base::ByteReader& r) { Utils::ReadString(r); },
        [](base::ByteReader& r) { Utils::ReadIntArray(r); },
        [](base::ByteReader& r) { Utils::ReadStringArray(r); },
        [](base::ByteReader& r) { Utils::ReadVector3List(r); },
        [](base::ByteReader& r) { Utils::ReadQuaternionArray(r); },
        [](base::ByteReader& r) { Utils::ReadFloatArray(r); },
        [](base::ByteReader& r) { Utils::ReadAnimationCurve(r); },
        [](base::ByteReader& r) { Utils::ReadProperties(r); },
        [](base::ByteReader& r) { Utils::ReadBounds(r); },
        [](base::ByteReader& r) { Utils::ReadColor32Array(r); },
    };
    base::ByteReader reader(base::ByteSpan(data, size));
    try {
        while (!reader.AtEnd()) {
            readers.at(reader.ReadByte() % readers.size())(reader);
        }
    } catch (const base::FormatError&) {
        // The one way in which it may fail.
    }
    base::FreeReleasedObjects();
    return 0;
}
