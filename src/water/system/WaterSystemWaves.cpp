/*
 * Advances wave time in fixed ticks and chooses by wind speed which of four wave levels fill the
 * two detail slots of the materials. RenderWaves drives this through SimulationLevel, which either
 * queues a live level or binds a pre-baked frame, and then UnbindIdleSlots empties the slots left
 * over. Queued levels wait in m_LiveLevels until RunLiveLevels hands them to the simulators. The
 * surface query at the end is separate from the materials: it reads baked height data, loaded on
 * first use, at the frame that the same totalTime gives.
 */
#include "water/system/WaterSystem.h"

#include "base/log/Log.h"
#include "base/text/Parse.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/loop/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>

namespace HVN {

using base::Ptr;
using base::Ref;
using base::Vector3;
using engine::PropertyId;
using LodPrefix = FFT_GPU::LodPrefix;

namespace {

// Built on the first call of I(), not at program start, so it does not depend on the order in
// which static objects are initialised.
struct WaveIds
{
    PropertyId ID_DispTex1{"HV_DispTex_LOD1"};
    PropertyId ID_DispTex2{"HV_DispTex_LOD2"};
    PropertyId ID_NormTex1{"HV_NormTex_LOD1"};
    PropertyId ID_NormTex2{"HV_NormTex_LOD2"};
    PropertyId ID_FoamTex2{"HV_FoamTex_LOD2"};
    PropertyId ID_PackedNormTex1{"HV_PackedNormTex_LOD1"};
    PropertyId ID_PackedNormTex2{"HV_PackedNormTex_LOD2"};
    PropertyId ID_WaveDir{"HV_WaveDir"};
    PropertyId ID_WaveSpeed{"HV_WaveSpeed"};
    PropertyId ID_WindTurbulence{"HV_WindTurbulence"};
    PropertyId ID_MipCount1{"HV_NormMipCount_LOD1"};
    PropertyId ID_MipCount2{"HV_NormMipCount_LOD2"};
    PropertyId ID_FFTDomainSize{"HV_FFTDomainSize"};
    PropertyId ID_FFTDomainSize1{"HV_FFTDomainSize_LOD1"};
    PropertyId ID_FFTDomainSize2{"HV_FFTDomainSize_LOD2"};
    PropertyId ID_NormalLod{"HV_NormalLod"};

    static const WaveIds& I()
    {
        static const WaveIds ids;
        return ids;
    }
};

/// What each wave level runs and where its results go.
struct Level
{
    // Chooses the simulator and its domain together: false means _fft_lod1 with DomainSizeLod1,
    // true means _fft_lod2 with DomainSizeLod2.
    bool SecondSimulator;
    LodPrefix Prefix;
    // Differs from Prefix for levels 3 and 4, which run on the simulators of levels 1 and 2 but
    // pass a bake prefix of their own.
    LodPrefix BakePrefix;
    bool Foam;
    // Counted from 1, so the per-slot arrays are indexed with Slot - 1.
    int Slot;
    // The second part of the folder name that holds the level's pre-baked normals.
    std::string_view NormalType;
};

// Indexed with level - 1. Levels 1 and 3 share slot 1, and levels 2 and 4 share slot 2;
// RenderWaves never runs both of a pair in one tick, so they do not overwrite each other.
constexpr Level kLevels[] = {
    {false, LodPrefix::LOD1, LodPrefix::LOD1, false, 1, "Normal"},
    {true, LodPrefix::LOD2, LodPrefix::LOD2, true, 2, "NormalFoam"},
    {false, LodPrefix::LOD1, LodPrefix::LOD3, false, 1, "Normal"},
    {true, LodPrefix::LOD2, LodPrefix::LOD4, true, 2, "NormalFoam"},
};

/// How far a displacement frame moves a vertex along any axis at most: the shader blends its texels, so no sample
/// goes farther than the farthest texel. Bytes are read as 0 to 1; a texture whose texels the CPU does not hold could
/// move it anywhere.
float FarthestDisplacement(const engine::Texture& texture)
{
    const auto* picture = dynamic_cast<const engine::Texture2D*>(&texture);
    if (picture == nullptr) {
        return std::numeric_limits<float>::infinity();
    }
    if (picture->PixelFormat() != engine::TextureFormat::RgbaFloat) {
        return 1;
    }
    const std::span<const std::uint8_t> bytes = picture->Bytes();
    float farthest = 0;
    // A texel is four floats, 16 bytes. The condition asks for a whole texel, so a cut-off tail is
    // not read past its end.
    for (std::size_t texel = 0; texel + 4 * sizeof(float) <= bytes.size(); texel += 4 * sizeof(float)) {
        // The fourth channel is left out, since only the first three move the vertex.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            float value = 0;
            // Copied because the bytes are not float objects and need not be aligned as such.
            std::memcpy(&value, bytes.data() + texel + axis * sizeof(float), sizeof(float));
            // Not a number would leave the vertex anywhere.
            farthest =
                std::isfinite(value) ? std::max(farthest, std::abs(value)) : std::numeric_limits<float>::infinity();
            // Nothing can exceed infinity, so the remaining texels need not be read.
            if (std::isinf(farthest)) {
                return farthest;
            }
        }
    }
    return farthest;
}

/// A frame number modulo the frame count, never negative, so that a negative time scale plays backwards. A wave time
/// too large to count frames in gives the first.
int FrameIndex(float totalTime, float tick, int count)
{
    // Kept in double, because a large frame number would not fit an int before the modulo is
    // taken. A tick of zero gives an infinity or not a number, which the next test catches.
    const double frame = std::trunc(static_cast<double>(totalTime / tick));
    if (!std::isfinite(frame)) {
        return 0;
    }
    // The count has to be positive; both callers turn away empty sets first. The remainder keeps
    // the sign of the frame: with 150 frames, frame -3 leaves -3 and becomes 147.
    const double index = std::fmod(frame, static_cast<double>(count));
    return static_cast<int>(index < 0 ? index + count : index);
}

} // namespace

int WaterSystem::SimulationSize() const
{
    // Only Size_512 simulates at 128; every other setting simulates at 64.
    return FFT_SimulationSize == FFT_GPU::SizeSetting::Size_512 ? 128 : 64;
}

int WaterSystem::MipCount() const
{
    // 64 gives 6 and 128 gives 7, rounded against error in the logarithm.
    return static_cast<int>(std::nearbyint(std::log2(static_cast<float>(SimulationSize()))));
}

// The wind and domain values reach the materials on every call; the rest runs only when a tick is
// due. The order within a tick matters: the old state is cleared, m_SimulationsLevel is set before
// SimulationLevel reads it, and idle slots are emptied after the levels have claimed theirs.
void WaterSystem::RenderWaves()
{
    // Maps the setting from 0 to 1 onto 0.05 to 0.5, so there is always some turbulence; the
    // default 0.75 gives 0.3875.
    const float turbulence = WindTurbulence < 0 ? 0.05f : 0.05f + 0.45f * std::min(WindTurbulence, 1.0f);
    const WaveIds& id = WaveIds::I();
    // Degrees to radians, with an offset of 225 degrees that belongs to the materials' direction
    // alone: RunLiveLevels passes the simulators the rotation without it.
    const float angle = (WindRotation + 225) * 0.017453292f;
    for (const Ptr<engine::Material>& material : waterSharedMaterials) {
        if (material) {
            material->SetFloat(id.ID_FFTDomainSize, DomainSizeLod0);
            material->SetVector(id.ID_WaveDir, {std::cos(angle), 0, std::sin(angle), 0});
            material->SetFloat(id.ID_WaveSpeed, TimeScale);
            material->SetFloat(id.ID_WindTurbulence, WindTurbulence);
        }
    }

    const float now = static_cast<float>(engine::Time::UnscaledTime());
    const float tick = 1 / FPS;
    currentTime = now;
    // While baking, every call adds exactly one tick whatever the real time, so each call yields
    // one frame.
    deltaTempTime += isBakingFFT ? tick : now - lastTime;
    lastTime = now;
    // The 10 ms of tolerance lets a slightly early frame count: at 30 FPS a tick is 33.3 ms, and
    // 25 ms is already enough.
    if (!(deltaTempTime > tick || std::abs(deltaTempTime - tick) < 0.01f)) {
        return;
    }
    // The surplus is dropped, not carried over: after a 100 ms frame the waves still advance by a
    // single tick. They slow down under load instead of catching up in jumps.
    deltaTempTime = 0;
    totalTime += tick * TimeScale;
    // Cleared only when a tick is due, so the frames between ticks keep the slots and reach of the
    // last one.
    m_SimulationsLevel = 0;
    m_SlotBound = {};
    m_SlotReach = {};
    m_LiveLevels.clear();

    const float wind = GetWindSpeed();
    // No level runs below a wind of 2, so the first simulator is given up; the second goes below
    // 3. Clearing the reference keeps RunLiveLevels from using a destroyed component.
    if (wind < 2 && _fft_lod1) {
        engine::Destroy(Ref<engine::Component>(_fft_lod1.Get()));
        _fft_lod1 = nullptr;
    }
    if (wind < 3) {
        if (_fft_lod2) {
            engine::Destroy(Ref<engine::Component>(_fft_lod2.Get()));
            _fft_lod2 = nullptr;
        }
        m_SimulationsLevel = 1;
    } else {
        m_SimulationsLevel = 2;
    }
    // A wind of 2 or less runs no level, and both slots end up empty. Above that, 2.5 runs level
    // 1, 5 runs levels 1 and 2, and 12 runs levels 3 and 4.
    if (wind > 2 && wind <= 3) {
        SimulationLevel(1, turbulence, tick);
    } else if (wind > 3 && wind <= 10) {
        SimulationLevel(1, turbulence, tick);
        SimulationLevel(2, turbulence, tick);
    } else if (wind > 10) {
        SimulationLevel(3, turbulence, tick);
        SimulationLevel(4, turbulence, tick);
    }
    UnbindIdleSlots();
}

void WaterSystem::RunLiveLevels()
{
    // The exchange empties the queue before the work starts, so a second camera drawing in the
    // same tick finds nothing left and the waves are not computed twice.
    for (const LiveLevel& live : std::exchange(m_LiveLevels, {})) {
        const Level& spec = kLevels[live.Level - 1];
        const base::Ref<FFT_GPU>& fft = spec.SecondSimulator ? _fft_lod2 : _fft_lod1;
        // The simulator may be gone since the level was queued.
        if (fft) {
            fft->ComputeFFT(spec.Prefix, spec.BakePrefix, SimulationSize(), 0,
                            spec.SecondSimulator ? DomainSizeLod2 : DomainSizeLod1, live.Turbulence, GetWindSpeed(),
                            WindRotation * 0.017453292f, totalTime, waterSharedMaterials, live.Foam);
        }
    }
}

void WaterSystem::UnbindIdleSlots()
{
    // A slot that no level filled at this tick would show what its simulator left: textures whose memory went with a
    // simulator destroyed for the calm, or no texture at all where a level without foam took the foam's place. A slot
    // without a domain is one that the water shader skips.
    for (int slot = 1; slot <= 2; ++slot) {
        if (m_SlotBound.at(slot - 1)) {
            continue;
        }
        for (const Ptr<engine::Material>& material : waterSharedMaterials) {
            if (material) {
                UpdateMaterialParameters(slot, 0, MipCount(), *material, nullptr, nullptr, nullptr);
            }
        }
    }
}

// Takes a level from 1 to 4. The slot is marked as bound only once its waves are settled, so a
// level that could not provide any leaves its slot to UnbindIdleSlots.
void WaterSystem::SimulationLevel(int level, float turbulence, float tick)
{
    const Level& spec = kLevels[level - 1];
    const float domain = spec.SecondSimulator ? DomainSizeLod2 : DomainSizeLod1;
    if (isRealtime) {
        const base::Ref<FFT_GPU> fft = spec.SecondSimulator ? fft_lod2() : fft_lod1();
        if (fft) {
            // Levels 2 and 4 carry the foam; level 1 makes it too when it is the tick's sole
            // level, as otherwise there would be none.
            m_LiveLevels.push_back({level, turbulence, spec.Foam || m_SimulationsLevel == 1});
            m_SlotBound.at(spec.Slot - 1) = true;
            m_SlotReach.at(spec.Slot - 1) = std::numeric_limits<float>::infinity();
        }
        // Live waves need no pre-baked frames, so they are let go. Leaving the live mode finds the
        // sets absent and loads them again.
        ClearFFTTexture(level);
        return;
    }
    FrameSet& frames = m_Frames.at(level - 1);
    if (!frames.Displacement || frames.Displacement->empty() || !frames.Normal || frames.Normal->empty()) {
        InitFFTTexture(level);
    }
    if (frames.Displacement->empty()) {
        // Loaded again at the next tick of this level, which reports it again.
        throw std::runtime_error("the pre-baked waves of level " + std::to_string(level) + " have no frames");
    }
    // A reference, so that Lod1Index() and its counterpart hold the frame last bound.
    int& index = spec.Slot == 1 ? _lod1Index : _lod2Index;
    for (const Ptr<engine::Material>& material : waterSharedMaterials) {
        if (!material) {
            continue;
        }
        // Wraps at the number of displacement frames, so the files must be numbered from 0 without
        // gaps. Frames 1 to 150 would fail at index 0.
        index = FrameIndex(totalTime, tick, static_cast<int>(frames.Displacement->size()));
        const auto displacement = frames.Displacement->find(index);
        const auto normal = frames.Normal->find(index);
        // The normals are looked up by the same number, so a set with fewer normals than
        // displacements is caught here.
        if (displacement == frames.Displacement->end() || normal == frames.Normal->end()) {
            throw std::runtime_error("the pre-baked waves of level " + std::to_string(level) + " lack frame " +
                                     std::to_string(index));
        }
        UpdateMaterialParameters(spec.Slot, domain, MipCount(), *material, displacement->second, normal->second,
                                 nullptr);
    }
    m_SlotBound.at(spec.Slot - 1) = true;
    m_SlotReach.at(spec.Slot - 1) = frames.Reach;
}

// The two slots' displacements can add up, so the sum is the bound. A slot that was not filled
// adds 0, and one live level makes the whole infinite.
float WaterSystem::WaveReach() const
{
    return m_SlotReach[0] + m_SlotReach[1];
}

// Slot 1 has no foam texture and ignores that argument; any slot other than 1 and 2 changes
// nothing. A domain size of 0 marks the slot as empty.
void WaterSystem::UpdateMaterialParameters(int slot, float domainSize, int mipCount, engine::Material& material,
                                           const Ptr<engine::Texture>& displacement, const Ptr<engine::Texture>& normal,
                                           const Ptr<engine::Texture>& foam)
{
    const WaveIds& id = WaveIds::I();
    // Only a live simulator has its normals in bytes as well, and binds them itself.
    if (slot == 1) {
        material.SetTexture(id.ID_PackedNormTex1, nullptr);
        material.SetTexture(id.ID_DispTex1, displacement);
        material.SetTexture(id.ID_NormTex1, normal);
        material.SetFloat(id.ID_FFTDomainSize1, domainSize);
        material.SetFloat(id.ID_MipCount1, static_cast<float>(mipCount));
    } else if (slot == 2) {
        material.SetTexture(id.ID_PackedNormTex2, nullptr);
        material.SetTexture(id.ID_DispTex2, displacement);
        material.SetTexture(id.ID_NormTex2, normal);
        material.SetTexture(id.ID_FoamTex2, foam);
        material.SetFloat(id.ID_FFTDomainSize2, domainSize);
        material.SetFloat(id.ID_MipCount2, static_cast<float>(mipCount));
    }
}

void WaterSystem::InitFFTTexture(int level)
{
    ClearFFTTexture(level);
    FrameSet& frames = m_Frames.at(level - 1);
    // Both maps must exist before LoadTextures, which dereferences them. They also stay present,
    // though empty, when a folder holds nothing, and SimulationLevel relies on that to test for
    // empty frames.
    frames.Displacement.emplace();
    frames.Normal.emplace();
    LoadTextures(level, "Displacement");
    LoadTextures(level, kLevels[level - 1].NormalType);
}

void WaterSystem::ClearFFTTexture(int level)
{
    // Resets the reach along with both maps. A texture still bound to a material lives on through
    // that reference.
    m_Frames.at(level - 1) = {};
}

std::optional<int> WaterSystem::FrameNumber(std::string_view textureName)
{
    const std::size_t underscore = textureName.rfind('_');
    const std::string_view number =
        underscore == std::string_view::npos ? textureName : textureName.substr(underscore + 1);
    // Digits only, so signs and blanks are refused: "Wave_12" gives 12, while "Wave_-3" and
    // "Wave_" give none. Without an underscore the whole name must be the number.
    if (number.empty() || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return base::TryParse<int>(number);
}

void WaterSystem::LoadTextures(int level, std::string_view typeName)
{
    FrameSet& frames = m_Frames.at(level - 1);
    const std::string folder =
        std::string(FFT_GPU::recordPath) + "/LOD" + std::to_string(level) + "_" + std::string(typeName);
    const bool isDisplacement = typeName == "Displacement";
    // Level 2 accepts plain "Normal" as well as its own type; a type name that fits neither kind
    // loads nothing.
    const bool isNormal = typeName == kLevels[level - 1].NormalType || (level == 2 && typeName == "Normal");
    if (!isDisplacement && !isNormal) {
        return;
    }
    auto& target = isDisplacement ? *frames.Displacement : *frames.Normal;
    // Only the displacements determine the reach, so loading the normals afterwards must not reset
    // it.
    if (isDisplacement) {
        frames.Reach = 0;
    }
    for (const std::string& name : engine::Resources::NamesIn(folder)) {
        // With no slash, rfind returns npos, and adding 1 wraps it to 0, which keeps the whole
        // name.
        const std::string file = name.substr(name.rfind('/') + 1);
        const std::optional<int> frame = FrameNumber(file);
        if (!frame) {
            LogError("贴图命名错误：" + file);
            continue;
        }
        const Ptr<engine::Texture> texture = engine::Resources::Load<engine::Texture>(name);
        if (!texture) {
            continue;
        }
        // Each frame would otherwise reach the GPU, and have its mip chain made, in the tick that first shows it.
        texture->Prepare();
        if (isDisplacement) {
            frames.Reach = std::max(frames.Reach, FarthestDisplacement(*texture));
        }
        // emplace does not replace, so the first texture of a number stays. A duplicate ends the
        // load with the frames gathered so far.
        if (!target.emplace(*frame, texture).second) {
            LogError("The pre-baked waves " + folder + " hold frame " + std::to_string(*frame) + " twice");
            return;
        }
    }
}

HV_WaterSurfaceData WaterSystem::GetWaterSurfaceData(Vector3 worldPosition, bool& isEmpty)
{
    if (!m_InitBakedData) {
        // Set before loading, so that missing or unreadable data are reported once and not tried
        // again at every query.
        m_InitBakedData = true;
        LoadBakedHeightData();
    }
    return GetStaticWaterSurfaceData(worldPosition, isEmpty);
}

void WaterSystem::LoadBakedHeightData()
{
    m_BakeHeightData.reset();
    if (StaticHeightMapPath.empty()) {
        return;
    }
    const Ptr<engine::TextAsset> asset =
        engine::Resources::Load<engine::TextAsset>("HeightData/" + StaticHeightMapPath);
    if (!asset) {
        LogError("The water's height data HeightData/" + StaticHeightMapPath + " are missing");
        return;
    }
    m_BakeHeightData = HVN_FFT_BakeHeightData::Read(base::AsBytes(asset->Text));
    if (!m_BakeHeightData) {
        LogError("The water's height data HeightData/" + StaticHeightMapPath + " are unreadable");
    }
}

void WaterSystem::SetBakedHeightData(std::optional<HVN_FFT_BakeHeightData> data)
{
    m_BakeHeightData = std::move(data);
    // Marks the data as loaded, or the first query would replace them with the file's.
    m_InitBakedData = true;
}

HV_WaterSurfaceData WaterSystem::GetStaticWaterSurfaceData(Vector3 p, bool& isEmpty) const
{
    isEmpty = false;
    // Without data the point itself is returned with an upward normal, as if the water stood
    // exactly there.
    if (!m_BakeHeightData || m_BakeHeightData->DataPerFrame.empty()) {
        isEmpty = m_InitBakedDataComplete;
        return {true, p, Vector3::Up};
    }
    const HVN_FFT_BakeHeightData& data = *m_BakeHeightData;
    const float d = data.DomainScale;
    const int frame = FrameIndex(totalTime, 1 / FPS, static_cast<int>(data.DataPerFrame.size()));
    // Repeats the baked tile, centred on the world origin. With a domain of 10, x = 0 falls at 5,
    // the middle; x = -7 gives -2, which becomes 8.
    const auto wrap = [d](float value) {
        const float remainder = std::fmod(value + d / 2, d);
        return remainder < 0 ? remainder + d : remainder;
    };
    const float u = wrap(p.x) / d * static_cast<float>(data.SourceWidth);
    const float v = wrap(p.z) / d * static_cast<float>(data.SourceHeight);
    const HVN_FFT_BakeHeightData::HeightData& samples = data.DataPerFrame[static_cast<std::size_t>(frame)];
    // Tested before the conversion to integers, which is undefined for values that are not finite.
    // A domain of 0 or a position that is not finite ends here.
    if (!std::isfinite(u) || !std::isfinite(v)) {
        return {false, p, Vector3::Up};
    }
    // Rows follow z and columns follow x, and the sample is the texel that holds the point,
    // without blending. The wide type keeps the product from overflowing.
    const long long index = static_cast<long long>(std::trunc(u)) +
                            static_cast<long long>(std::trunc(v)) * static_cast<long long>(data.SourceWidth);
    // Both arrays are checked, as their lengths may differ. Rounding can also lift a tiny negative
    // remainder to the full domain, one row past the end.
    if (index < 0 || index >= static_cast<long long>(samples.PerHeight.size()) ||
        index >= static_cast<long long>(samples.Height8Normal24.size())) {
        return {false, p, Vector3::Up};
    }
    const auto i = static_cast<std::size_t>(index);
    // The height is the sample plus the water level stored in the data; the position of the
    // water's node plays no part.
    return {true,
            {p.x, samples.PerHeight[i] + data.WaterHeight, p.z},
            HVN_FFT_BakeHeightData::UnpackNormal(samples.Height8Normal24[i])};
}

} // namespace HVN
