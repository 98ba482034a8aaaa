/*
 * Simulates looping water on the GPU and stores its heights, and on request its texture frames, as
 * assets. DeclareAssets reads the settings and lists the asset paths without simulating anything.
 * When one of them is to be baked, Stored finds the Bake that its water's assets share, and the
 * first such request runs the simulation for all of them. Both stages build paths with the same
 * helpers, and must agree on them, since results are looked up by path.
 */
#include "waterbaker/WaterBakeStep.h"

#include "baker/BakeOptions.h"
#include "baker/source/Source.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/TextAsset.h"
#include "engine/host/OffscreenHost.h"
#include "engine/reflect/DataWriter.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "water/data/HVN_FFT_BakeHeightData.h"
#include "water/fft/FFT_GPU.h"
#include "water/system/WaterSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

namespace waterbaker {

using namespace base;

using baker::Source;
using base::Vector3;
using HVN::FFT_GPU;

namespace {

constexpr int kFramesPerSecond = 30;
constexpr float kLoopSeconds = 5;
// 30 * 5 = 150 frames, numbered 0 to 149. The last is at about 4.97 seconds; one at 5 seconds
// would stand at the start of the next loop.
constexpr int kFrameCount = static_cast<int>(kFramesPerSecond * kLoopSeconds);
/// The size of the baked spectrum; the frames are this many texels square.
constexpr int kSimulationSize = 32;

// What one entry of the file asks for. The values given here hold for keys that the entry leaves
// out.
struct Settings
{
    // The entry's key, which also names the height asset.
    std::string Name;
    std::vector<std::string> Programs;
    /// Where the programs' includes lie.
    std::string ContentFolder;
    float WindSpeed = 5;
    // In degrees; Run converts it to radians.
    float WindRotation = 0;
    // From 0 to 1; Run clamps what lies outside.
    float WindTurbulence = 0.75f;
    // The side of the square that the fine level covers before it repeats. The next field is the
    // same for the coarse level, and is also the side of the height grid.
    float DomainSizeLod1 = 50;
    float DomainSizeLod2 = 100;
    float WaterHeight = 0;
    // Samples along each side of the height grid: 32 gives 1024 heights a frame.
    int Grid = 32;
    bool Frames = false;
};

Settings ReadSettings(const std::string& name, const Source& entry, const std::string& folder)
{
    // An unknown key is an error, so that a misspelt setting does not silently fall back to its
    // default.
    entry.AllowOnly({"Programs", "WindSpeed", "WindRotation", "WindTurbulence", "DomainSizeLod1", "DomainSizeLod2",
                     "WaterHeight", "Grid", "Frames"});
    Settings settings{.Name = name};
    for (const Source& program : entry["Programs"].OneOrMany()) {
        // Programs are named relative to the folder of the declaring file, and keep their written
        // order.
        settings.Programs.push_back(Path::Combine(folder, program.Text()));
        if (!File::Exists(settings.Programs.back())) {
            program.Fail("there is no program " + program.Text() + " beside this file");
        }
    }
    const auto number = [&](std::string_view key, float& value) {
        if (entry.Has(key)) {
            value = entry[key].Float();
        }
    };
    number("WindSpeed", settings.WindSpeed);
    number("WindRotation", settings.WindRotation);
    number("WindTurbulence", settings.WindTurbulence);
    number("DomainSizeLod1", settings.DomainSizeLod1);
    number("DomainSizeLod2", settings.DomainSizeLod2);
    number("WaterHeight", settings.WaterHeight);
    if (entry.Has("Grid")) {
        settings.Grid = static_cast<int>(entry["Grid"].Integer());
    }
    settings.Frames = entry.Has("Frames") && entry["Frames"].Bool();
    const float tiles = settings.DomainSizeLod2 / settings.DomainSizeLod1;
    // 100 / 50 gives 2 tiles and passes; 120 / 50 gives 2.4 and fails. The tolerance allows for
    // float rounding. A zero divisor does no harm before this check, as float division does not
    // trap.
    if (settings.DomainSizeLod1 <= 0 || std::abs(tiles - std::round(tiles)) > 1e-4f) {
        entry.Fail("DomainSizeLod2 must be a whole multiple of DomainSizeLod1, so that the height grid tiles");
    }
    // The default lies within the limits, so this can only fail for a Grid that the entry wrote.
    if (settings.Grid < 2 || settings.Grid > 256) {
        entry["Grid"].Fail("a grid has from 2 to 256 samples along each side");
    }
    return settings;
}

/// Its four floats a texel. A read that fails ends the bake: zeros in its place would be baked as a flat sea.
std::vector<float> TexelsOf(const engine::RenderTexture& texture)
{
    std::optional<std::vector<float>> texels = texture.ReadFloats();
    if (!texels) {
        throw std::runtime_error("The GPU's water could not be read back.");
    }
    return *std::move(texels);
}

/// One level's texture, read back: four floats a texel.
struct Readback
{
    int Size = 0;
    // Size * Size * 4 floats, row after row; Sample relies on that length.
    std::vector<float> Texels;

    /// Bilinear, wrapping, at texture coordinates.
    base::Vector4 Sample(float u, float v) const
    {
        // Texel centres lie at half steps, hence the shift. With 32 texels, u = 0.5 / 32 gives x =
        // 0, exactly the first texel, while u = 0 gives -0.5, halfway between the last and the
        // first.
        const float x = u * static_cast<float>(Size) - 0.5f;
        const float y = v * static_cast<float>(Size) - 0.5f;
        // floor, because a plain cast rounds towards zero: -0.5 would give texel 0 and a negative
        // weight instead of texel -1 and the weight 0.5.
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0);
        const float fy = y - static_cast<float>(y0);
        const auto at = [&](int column, int row) {
            // The remainder of a negative number is negative in C++, so the size is added before
            // the second one: -1 becomes -1, then 31, then 31.
            const int c = (column % Size + Size) % Size;
            const int r = (row % Size + Size) % Size;
            const float* texel = &Texels[(static_cast<std::size_t>(r) * Size + c) * 4];
            return base::Vector4(texel[0], texel[1], texel[2], texel[3]);
        };
        const auto mix = [](base::Vector4 a, base::Vector4 b, float t) { return a + (b - a) * t; };
        // Blends along x in both rows, then between the rows.
        return mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
    }
};

// Keeps the full floats, as displacements are not limited to a range that bytes could hold.
base::Ptr<engine::Texture2D> FloatFrame(const Readback& readback)
{
    auto texture = New<engine::Texture2D>(readback.Size, readback.Size, engine::TextureFormat::RgbaFloat);
    // The format has to have four floats a texel, like the readback, or the copy would not match
    // the texture's storage: 32 * 32 * 16 = 16384 bytes.
    std::memcpy(texture->EditBytes().data(), readback.Texels.data(), readback.Texels.size() * sizeof(float));
    texture->Wrap = engine::TextureWrap::Repeat;
    return texture;
}

base::Ptr<engine::Texture2D> NormalFrame(const Readback& readback)
{
    auto texture = New<engine::Texture2D>(readback.Size, readback.Size);
    const std::span<std::uint8_t> bytes = texture->EditBytes();
    for (std::size_t i = 0; i < readback.Texels.size(); ++i) {
        // The first three channels go from -1..1 to 0..1, and the fourth from 0..2 to 0..1. An
        // upright normal (0, 1, 0) with 1 in the fourth channel is stored as 128, 255, 128, 128.
        const float value = i % 4 == 3 ? readback.Texels[i] * 0.5f : readback.Texels[i] * 0.5f + 0.5f;
        // The clamp comes before the cast, as a number beyond 255 would wrap around in a byte.
        bytes[i] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    }
    // The water's pixels read only the first level, as a texel covers several pixels from the city's camera: a chain
    // of levels would cost the memory and the time to make it, and the sampling to choose among them.
    texture->Filter = engine::FilterMode::Bilinear;
    texture->Wrap = engine::TextureWrap::Repeat;
    return texture;
}

// The path holds no name of a water, so two waters with frames would write to the same assets;
// DeclareAssets therefore admits only one. Frame 0 of the fine displacement ends in
// "/LOD1_Displacement/Displacement_0.asset".
std::string FramePath(int level, const char* kind, int frame)
{
    return std::string(FFT_GPU::recordPath) + "/LOD" + std::to_string(level) + "_" + kind + "/" + kind + "_" +
           std::to_string(frame) + ".asset";
}

} // namespace

/// The results of one water's simulation, by asset path, made when the first of them is asked for.
struct WaterBakeStep::Bake
{
    Settings Water;
    // Unset until Run; afterwards it holds every result of this water.
    std::optional<std::map<std::string, engine::Data>> Assets;

    // The path must be one that Run stores for these settings. The reference stays valid as long
    // as the Bake, since the map no longer changes after Run.
    const engine::Data& Get(const std::string& path)
    {
        if (!Assets) {
            Run();
        }
        return Assets->at(path);
    }

    // Computes all frames in one go, as the height asset needs every one of them. Both levels are
    // simulated with the same wind and time, and their sum is the water's surface.
    void Run()
    {
        // The map has to exist before the loop, which stores frames into it.
        Assets.emplace();
        // A bake inside a program that draws already uses its context, which a host of its own would take away.
        std::optional<engine::OffscreenHost> host;
        // An empty device name means that nothing draws yet. The host then lives until the end of
        // this function, so its context covers the programs, the simulation and the reading back.
        if (engine::Graphics::DeviceName().empty()) {
            host.emplace();
        }
        for (const std::string& program : Water.Programs) {
            // The ending decides: ".comp" is a compute program, and anything else is added as a
            // shader whose includes come from the content folder. All are added before the
            // simulation starts.
            if (program.ends_with(".comp")) {
                engine::ComputeShader::Add(File::ReadText(program));
            } else {
                engine::Shader::Add(File::ReadText(program), Water.ContentFolder);
            }
        }
        const base::Ref<engine::Node> node = engine::Node::Create("WaterBake");
        const auto owner = node->AddComponent<HVN::WaterSystem>();
        owner->LoopDuration = kLoopSeconds;
        const auto fine = node->AddComponent<FFT_GPU>();
        const auto coarse = node->AddComponent<FFT_GPU>();
        // Both levels share one system, and so the same loop length.
        fine->waterSystem = coarse->waterSystem = owner;

        HVN_FFT_BakeHeightData heights;
        // The height grid covers one tile of the coarse level, within which the fine level repeats
        // a whole number of times.
        heights.DomainScale = Water.DomainSizeLod2;
        heights.SourceWidth = heights.SourceHeight = Water.Grid;
        heights.WaterHeight = Water.WaterHeight;
        // Maps 0..1 to 0.05..0.5, so that even a setting of 0 leaves some turbulence. The default
        // of 0.75 gives 0.3875.
        const float turbulence = 0.05f + 0.45f * std::clamp(Water.WindTurbulence, 0.0f, 1.0f);
        const float rotation = Water.WindRotation * 0.017453292f;
        for (int frame = 0; frame < kFrameCount; ++frame) {
            // The cast makes this a float division; frame 75 is at 2.5 seconds.
            const float time = static_cast<float>(frame) / kFramesPerSecond;
            fine->ComputeFFT(FFT_GPU::LodPrefix::LOD1, FFT_GPU::LodPrefix::LOD1, kSimulationSize, 0,
                             Water.DomainSizeLod1, turbulence, Water.WindSpeed, rotation, time, {}, false);
            coarse->ComputeFFT(FFT_GPU::LodPrefix::LOD2, FFT_GPU::LodPrefix::LOD2, kSimulationSize, 0,
                               Water.DomainSizeLod2, turbulence, Water.WindSpeed, rotation, time, {}, true);
            // Read back within the same pass of the loop, before the components compute the next
            // frame.
            const Readback fineShape{kSimulationSize, TexelsOf(*fine->DisplaceTexture)};
            const Readback coarseShape{kSimulationSize, TexelsOf(*coarse->DisplaceTexture)};
            const Readback fineNormal{kSimulationSize, TexelsOf(*fine->NormalTexture)};
            const Readback coarseNormal{kSimulationSize, TexelsOf(*coarse->NormalTexture)};
            // Frames are added in order, so an element's index is its frame number.
            heights.DataPerFrame.push_back(HeightsOf(fineShape, coarseShape, fineNormal, coarseNormal));
            // Four textures for each of the 150 frames, 600 assets in all. The heights are made
            // either way.
            if (Water.Frames) {
                Assets->emplace(FramePath(1, "Displacement", frame), engine::WriteFields(*FloatFrame(fineShape)));
                Assets->emplace(FramePath(1, "Normal", frame), engine::WriteFields(*NormalFrame(fineNormal)));
                Assets->emplace(FramePath(2, "Displacement", frame), engine::WriteFields(*FloatFrame(coarseShape)));
                Assets->emplace(FramePath(2, "NormalFoam", frame), engine::WriteFields(*NormalFrame(coarseNormal)));
            }
        }
        // Comes after the loop, since the file holds all frames. The bytes go into the text one by
        // one, zeros included; they are binary data, not readable text.
        const auto text = New<engine::TextAsset>();
        const base::Bytes bytes = heights.Write();
        text->Text.assign(bytes.begin(), bytes.end());
        Assets->emplace(HeightsPath(Water.Name), engine::WriteFields(*text));
        // The node takes its components with it while a host made above still exists, as that goes
        // only at the end of the function.
        engine::DestroyImmediate(node);
    }

    // Samples both levels at the same points and adds them up. The lists are filled row by row and
    // in step, so row * Grid + column finds a sample's height, normal and packed normal.
    HVN_FFT_BakeHeightData::HeightData HeightsOf(const Readback& fineShape, const Readback& coarseShape,
                                                 const Readback& fineNormal, const Readback& coarseNormal) const
    {
        HVN_FFT_BakeHeightData::HeightData samples;
        const float domain = Water.DomainSizeLod2;
        for (int row = 0; row < Water.Grid; ++row) {
            for (int column = 0; column < Water.Grid; ++column) {
                // The sample's centre, on the grid that the query reads, centred on the origin.
                const float x =
                    (static_cast<float>(column) + 0.5f) / static_cast<float>(Water.Grid) * domain - domain / 2;
                // With 32 samples over 100 units the steps are 3.125 wide, and the positions run
                // from -48.4375 to 48.4375.
                const float z = (static_cast<float>(row) + 0.5f) / static_cast<float>(Water.Grid) * domain - domain / 2;
                // Each level is sampled in units of its own domain. At -48.4375 the fine
                // coordinate is -0.96875 for a domain of 50, and the coarse one -0.484375; Sample
                // wraps the negative ones.
                const base::Vector4 fine = fineShape.Sample(x / Water.DomainSizeLod1, z / Water.DomainSizeLod1);
                const base::Vector4 coarse = coarseShape.Sample(x / domain, z / domain);
                const base::Vector4 n1 = fineNormal.Sample(x / Water.DomainSizeLod1, z / Water.DomainSizeLod1);
                const base::Vector4 n2 = coarseNormal.Sample(x / domain, z / domain);
                // Heights add up, and so do slopes, but normals do not; hence each normal is
                // turned into x / y and z / y first. The floor of 0.2 avoids a division by zero
                // and limits how far a steep normal can dominate.
                const float sx = n1.x / std::max(n1.y, 0.2f) + n2.x / std::max(n2.y, 0.2f);
                const float sz = n1.z / std::max(n1.y, 0.2f) + n2.z / std::max(n2.y, 0.2f);
                // Back from slopes to a unit vector: a fine normal (0.6, 0.8, 0) over a flat
                // coarse one gives the slope 0.75, and (0.75, 1, 0) normalizes to (0.6, 0.8, 0)
                // again.
                const Vector3 normal = Vector3(sx, 1, sz).Normalized();
                // Only the vertical displacement counts. The water's base height is not in it; the
                // data holds that separately.
                samples.PerHeight.push_back(fine.y + coarse.y);
                samples.PerNormal.emplace_back(normal);
                samples.Height8Normal24.push_back(HVN_FFT_BakeHeightData::PackNormal(normal));
            }
        }
        return samples;
    }

    // Shared by Run and DeclareAssets, so that the declared path is the stored one: "Sea" gives
    // "HeightData/Sea.bytes".
    static std::string HeightsPath(const std::string& name) { return "HeightData/" + name + ".bytes"; }
};

// Both kinds answer from Stored and differ in extension and type. Their functions hold `this`, and
// declared entries point to the kinds, so the step must stay in place while either is in use.
WaterBakeStep::WaterBakeStep()
    : m_Texture{.Name = "water frame",
                .Extension = ".asset",
                .Type = &typeid(engine::Texture2D),
                .Bake = [this](const baker::AssetEntry& entry, baker::BakeContext&) { return Stored(entry); }},
      m_Heights{.Name = "height data",
                .Extension = ".bytes",
                .Type = &typeid(engine::TextAsset),
                .Bake = [this](const baker::AssetEntry& entry, baker::BakeContext&) { return Stored(entry); }}
{}

WaterBakeStep::~WaterBakeStep() = default;

bool WaterBakeStep::Claims(const std::string& name) const
{
    return IsFileOfKind(name, "waterbake");
}

// Works only for paths that DeclareAssets has recorded. The first call for a water takes as long
// as its whole simulation; later ones are lookups.
engine::Data WaterBakeStep::Stored(const baker::AssetEntry& entry)
{
    return m_ByAsset.at(entry.Path)->Get(entry.Path);
}

std::vector<baker::AssetEntry> WaterBakeStep::DeclareAssets(baker::StepContext& context)
{
    std::vector<baker::AssetEntry> entries;
    bool framesTaken = false;
    {
        ForEachEntry(context, [&](const Source::Entry& entry) {
            const std::string folder = Path::GetDirectoryName(entry.Value.Where().FileName());
            // One object is shared by all paths of a water, up to 601 of them, so that they also
            // share one run.
            auto bake = std::make_shared<Bake>();
            bake->Water = ReadSettings(entry.Key, entry.Value, folder);
            bake->Water.ContentFolder = context.Options.ContentFolder;
            // The exchange happens only for an entry that wants frames: the first finds false and
            // leaves true, and a second finds true and fails. The flag spans all entries of this
            // call.
            if (bake->Water.Frames && std::exchange(framesTaken, true)) {
                entry.Value.Fail("the pre-baked frames are shared by all waters: only one bake may make them");
            }
            // The programs' text is part of what is baked, so that a change to a shader bakes again.
            Source::List programs;
            for (const std::string& program : bake->Water.Programs) {
                const std::string text = File::ReadText(program);
                programs.emplace_back(entry.Value.Where(), text);
                if (program.ends_with(".glsl")) {
                    const auto includes = engine::ShaderSource::ReadIncludesFrom(bake->Water.ContentFolder);
                    for (const std::string& include : engine::ShaderSource::Parse(text, includes).Includes) {
                        // The includes' texts are added too, so that an edit in a shared include
                        // also changes the description.
                        programs.emplace_back(entry.Value.Where(), includes(include));
                    }
                }
            }
            const Source description(
                entry.Value.Where(),
                Source::Map{{"Water", entry.Value}, {"Programs", Source(entry.Value.Where(), programs)}});
            const auto declare = [&](const std::string& path, const baker::AssetKind& kind) {
                // Both records are needed: the entry announces the asset, and the map leads Stored
                // from its path back to the water.
                m_ByAsset[path] = bake;
                entries.push_back({.Path = path,
                                   .Kind = &kind,
                                   .Bundle = std::string(engine::BundleFile::kBuiltInName),
                                   .Declared = description,
                                   .Description = description});
            };
            declare(Bake::HeightsPath(bake->Water.Name), m_Heights);
            // Has to be the same condition as in Run, as a frame declared but not stored could not
            // be found.
            if (bake->Water.Frames) {
                for (int frame = 0; frame < kFrameCount; ++frame) {
                    declare(FramePath(1, "Displacement", frame), m_Texture);
                    declare(FramePath(1, "Normal", frame), m_Texture);
                    declare(FramePath(2, "Displacement", frame), m_Texture);
                    declare(FramePath(2, "NormalFoam", frame), m_Texture);
                }
            }
        });
    }
    return entries;
}

} // namespace waterbaker
