#pragma once

#include "baker/AssetKind.h"
#include "baker/BakeStep.h"
#include "engine/reflect/Data.h"

#include <map>
#include <memory>
#include <string>

namespace waterbaker {

/// Bakes the water's data from its live waves: files named `<anything>.waterbake.yaml` hold one entry per water,
///
///     CitySea:                      # the height data's name: HeightData/CitySea
///       Programs: [Spectrum.comp, ComputeFFT.comp, ComputeNormal.glsl, ComputeFoam.glsl]
///       WindSpeed: 5
///       WindRotation: 30            # degrees
///       WindTurbulence: 0.75
///       DomainSizeLod1: 24
///       DomainSizeLod2: 72          # a whole multiple of the first, so that the height grid tiles
///       WaterHeight: -0.4
///       Grid: 32                    # samples of the height grid along each side
///       Frames: true                # also the pre-baked wave frames, which all waters share
///
/// The simulation runs the water's own spectrum on the GPU, for one loop of 5 s at 30 ticks a second, and records
/// each tick: the height data of both levels on the grid, and for `Frames` the displacement (four floats) and normal
/// (in bytes, x, y and z from -1 to 1 and the surface's fold from 0 to 2) of each level.
class WaterBakeStep final : public baker::BakeStep
{
public:
    WaterBakeStep();
    ~WaterBakeStep() override;

    bool Claims(const std::string& name) const override;
    std::vector<baker::AssetEntry> DeclareAssets(baker::StepContext& context) override;

private:
    struct Bake;

    engine::Data Stored(const baker::AssetEntry& entry);

    baker::AssetKind m_Texture;
    baker::AssetKind m_Heights;
    std::map<std::string, std::shared_ptr<Bake>> m_ByAsset;
};

} // namespace waterbaker
