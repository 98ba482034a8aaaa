// The files of the sea's effects come with the content: the shore's waves, the flow map's record, the depth image's
// record and a river's splines, all JSON. Whatever their bytes, each gives its record or an error, and what is read
// stays usable: a wave's height factor and foam level, a record's fields, the mesh that a river builds.

#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "engine/RegisterTypes.h"
#include "engine/scene/Node.h"
#include "water/RegisterTypes.h"
#include "water/data/HV_Extensions.h"
#include "water/depth/HV_WaterOrthoDepth.h"
#include "water/flow/HV_FlowMap.h"
#include "water/river/HVN_SplineMesh.h"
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

/// A river's spline file, and the mesh that the river builds from it as it is shown.
void ReadRiver(std::string_view text)
{
    static const base::Ref<HVN::HVN_SplineMesh> river =
        engine::Node::Create("River")->AddComponent<HVN::HVN_SplineMesh>();
    try {
        river->CurrentSplineArray = HVN::SplineArray::FromJson(text);
    } catch (const base::FormatError&) {
        return; // the one way in which the file may be refused
    }
    river->UpdateMesh(false);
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
    ReadRiver(text);
    HVN::HV_Extensions::IsValidInstanceName(text);
    base::FreeReleasedObjects();
    return 0;
}
