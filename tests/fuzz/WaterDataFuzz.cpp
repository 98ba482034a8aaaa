// The water's baked data come with the content: height data, the names of pre-baked wave frames, and compressed
// textures. Whatever their bytes, each gives its record or none, and a query never reads outside the grid.
//
// The height data are also tried after a gzip round, as the compressed textures are stored.

#include "base/compression/Zlib.h"
#include "base/object/Object.h"
#include "water/data/HVN_FFT_BakeHeightData.h"
#include "water/data/HV_Extensions.h"
#include "water/system/WaterSystem.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const base::ByteSpan bytes(data, size);
    if (std::optional<HVN_FFT_BakeHeightData> heights = HVN_FFT_BakeHeightData::Read(bytes)) {
        const auto water = base::New<HVN::WaterSystem>();
        water->SetBakedHeightData(std::move(heights));
        // Points from the input's first bytes, and the far corners of the float range.
        float coordinates[4] = {0, 0, 1e30f, -1e30f};
        std::memcpy(coordinates, data, std::min(size, sizeof(float) * 2));
        for (const float x : coordinates) {
            for (const float z : coordinates) {
                bool isEmpty = false;
                water->SetTotalTime(x);
                water->GetStaticWaterSurfaceData({x, 0, z}, isEmpty);
            }
        }
    }
    HVN::WaterSystem::FrameNumber(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    HVN::HV_Extensions::DecodeTexturePayload(bytes, error);
    try {
        HVN::HV_Extensions::DecodeTexturePayload(base::Zlib::Decompress(bytes, base::Zlib::Wrapping::Gzip, 1 << 24),
                                                 error);
    } catch (const base::FormatError&) {
        // Not a gzip stream.
    }
    base::FreeReleasedObjects();
    return 0;
}
