// The files of the sea's effects come with the content: the shore's waves, the flow map's record and the depth image's
// record, all JSON. Whatever their bytes, each gives its record or an error, and what is read stays usable: a wave's
// height factor and foam level, a record's fields.

#include "base/object/Object.h"
#include "engine/RegisterTypes.h"
#include "water/RegisterTypes.h"
#include "water/data/HV_Extensions.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/flow/HV_FlowMap.h"
#include "water/shore/HV_ShorelineWaves.h"
#include "water/shore/ShorelineData.h"

#include <cmath>
#include <string_view>

namespace {

bool Registered()
{
    engine::RegisterTypes();
    HVN::RegisterTypes();
    return true;
}

template <class T>
void ReadRecord(std::string_view text)
{
    const auto record = base::New<T>();
    try {
        HVN::HV_Extensions::RecordFromJson(text, *record);
        HVN::HV_Extensions::RecordToJson(*record);
    } catch (const std::exception&) {
        // Not such a record.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = Registered();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const HVN::ShorelineData shore = HVN::ShorelineData::FromJson(text);
        for (const HVN::ShorelineWaveInfo& wave : shore.ShorelineWaves) {
            const float factor = HVN::HV_ShorelineWaves::HeightFactor(wave.ScaleY, wave.DefaultScaleY);
            HVN::HV_ShorelineWaves::LodLevelFor(std::abs(wave.PositionX) + std::abs(factor), wave.ID);
        }
        HVN::ShorelineData::FromJson(shore.ToJson());
    } catch (const std::exception&) {
        // Not a shoreline file.
    }
    ReadRecord<HVN::FlowMapData>(text);
    ReadRecord<HVN::OrthoDepthParams>(text);
    HVN::HV_Extensions::IsValidInstanceName(text);
    base::FreeReleasedObjects();
    return 0;
}
