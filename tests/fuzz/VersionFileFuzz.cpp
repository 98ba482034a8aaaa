// A version file comes from the content server. Whatever its bytes, it gives a list or a `FormatError`.
//
// The compression would stop most mutations at the door, so the input is also tried as the unpacked payload.

#include "assets/versionfile/AssetListReader.h"
#include "assets/versionfile/ObjectSerializer.h"
#include "base/text/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace QEL::AssetSystem;
    for (const auto read : {&ObjectSerializer::Deserialize, &ReadAssetList}) {
        try {
            read(base::ByteSpan(data, size));
        } catch (const base::FormatError&) {
            // The one way in which it may fail.
        }
    }
    return 0;
}
