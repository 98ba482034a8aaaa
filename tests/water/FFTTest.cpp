/*
 * Checks the FFT water simulation in three layers: the butterfly table and kernel choice as plain
 * arithmetic, the two compute passes against known sums, and the whole component over time.
 * Transform feeds spectra through the row pass and then the column pass, and its result is
 * compared with a cosine or a directly summed transform. The component test then drives ComputeFFT
 * at several times and wind speeds and examines its displacement, normals and spectrum rebuilds.
 * GPU tests share the fixture, which bakes the programs and opens the graphics host before any of
 * them runs.
 */
#include "engine/RegisterTypes.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/engine/BakedContent.h"
#include "support/engine/PixelTest.h"
#include "support/water/WaterContent.h"
#include "water/RegisterTypes.h"
#include "water/fft/FFT_GPU.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace HVN {
namespace {

using engine::RenderTexture;
using engine::RenderTextureFormat;
using engine::Texture2D;

/// The water's compute programs and shaders, on a GL context.
class FFTTest : public test::PixelTest
{
public:
    FFTTest()
    {
        engine::RegisterTypes();
        RegisterTypes();
        test::BakeWaterPrograms(m_Content);
        Pictures.OpenHost();
    }

    // The height follows from the number of texels, so the same helper serves square spectra and
    // the butterfly table: for size 64 the table holds 64 × 6 × 4 floats and becomes a texture of
    // 64 × 6. The count must be a multiple of 4 × size, or the copy would not match the texture.
    static base::Ptr<Texture2D> Floats(int size, const std::vector<float>& texels)
    {
        auto texture =
            New<Texture2D>(size, static_cast<int>(texels.size() / 4 / size), engine::TextureFormat::RgbaFloat);
        std::memcpy(texture->EditBytes().data(), texels.data(), texels.size() * sizeof(float));
        return texture;
    }

    static base::Ptr<RenderTexture> Target(int size)
    {
        // Compute programs write to these textures directly, which needs random write access.
        return New<RenderTexture>(engine::RenderTextureDescriptor{
            .Width = size, .Height = size, .Format = RenderTextureFormat::ARGBFloat, .RandomWrite = true});
    }

private:
    std::optional<test::BakedContent> m_Content;
};

TEST(Butterfly, HoldsTheTwiddleOfEachStageWithTheSignOfItsHalf)
{
    const std::vector<float> table = FFT_GPU::ButterflyTable(8);
    ASSERT_EQ(table.size(), 8u * 3 * 4);
    // One row a stage, log2(8) = 3 rows, with four floats a texel.
    const auto texel = [&](int stage, int x) { return &table[(stage * 8 + x) * 4]; };
    // Stage 2: groups of 8, angle π l / 4; the second half negated.
    EXPECT_NEAR(texel(2, 1)[0], std::cos(std::numbers::pi / 4), 1e-6);
    // Position 5 is l = 1 in the second half of its group, so it has the twiddle of position 1
    // with both signs turned.
    EXPECT_NEAR(texel(2, 1)[1], -std::sin(std::numbers::pi / 4), 1e-6);
    EXPECT_NEAR(texel(2, 5)[0], -std::cos(std::numbers::pi / 4), 1e-6);
    EXPECT_NEAR(texel(2, 5)[1], std::sin(std::numbers::pi / 4), 1e-6);
    EXPECT_FLOAT_EQ(texel(0, 1)[0], -1);
    EXPECT_FLOAT_EQ(texel(1, 3)[3], 1);
    // Kernels come in pairs, row pass then column pass, one pair for each power of two: from 64 to
    // 512 are three doublings, so 2 + 3 × 2 = 8. A size that has no pair, such as 1000, gives 0.
    EXPECT_EQ(FFT_GPU::FirstFFTKernel(64), 2);
    EXPECT_EQ(FFT_GPU::FirstFFTKernel(512), 8);
    EXPECT_EQ(FFT_GPU::FirstFFTKernel(1000), 0);
}

/// The displacement that the two passes of the FFT program make of three spectra, texels of four floats.
std::vector<float> Transform(int size, const std::vector<float>& height, const std::vector<float>& alongX,
                             const std::vector<float>& alongZ)
{
    const auto program = engine::ComputeShader::Find("Common/FFT/ComputeFFT_GPU");
    // ASSERT cannot be used in a function that returns a value, so a missing program is recorded
    // as a failure and an empty vector returned. Callers must check the length before they index
    // the result.
    if (!program) {
        ADD_FAILURE() << "no FFT program";
        return {};
    }
    // Textures are bound on a copy, which leaves the program that Find returns without this test's
    // bindings.
    const auto fft = program->Copy();
    const int first = FFT_GPU::FirstFFTKernel(size);
    const auto butterfly = FFTTest::Floats(size, FFT_GPU::ButterflyTable(size));
    const auto temp1 = FFTTest::Target(size), temp2 = FFTTest::Target(size), temp3 = FFTTest::Target(size),
               result = FFTTest::Target(size);
    fft->SetTexture(first, "inputH", FFTTest::Floats(size, height));
    fft->SetTexture(first, "inputX", FFTTest::Floats(size, alongX));
    fft->SetTexture(first, "inputZ", FFTTest::Floats(size, alongZ));
    fft->SetTexture(first, "inputButterfly", butterfly);
    fft->SetTexture(first, "output1", temp1);
    fft->SetTexture(first, "output2", temp2);
    fft->SetTexture(first, "output3", temp3);
    // One group for each row. The second dispatch takes one group for each column and reads the
    // three temporaries, so it has to come after this one.
    fft->Dispatch(first, 1, size, 1);
    fft->SetTexture(first + 1, "inputH", temp1);
    fft->SetTexture(first + 1, "inputX", temp2);
    fft->SetTexture(first + 1, "inputZ", temp3);
    fft->SetTexture(first + 1, "inputButterfly", butterfly);
    fft->SetTexture(first + 1, "output", result);
    fft->Dispatch(first + 1, size, 1, 1);
    return result->ReadFloats().value();
}

TEST_F(FFTTest, TheInverseTransformTurnsOneWaveVectorIntoOneCosineWave)
{
    constexpr int size = 64;
    std::vector<float> height(size * size * 4, 0.0f);
    // Three cycles across the tile, along x; the spectrum is centred on texel size / 2.
    height[((size / 2) * size + size / 2 + 3) * 4] = 1;
    const std::vector<float> zero(size * size * 4, 0.0f);
    const std::vector<float> pixels = Transform(size, height, zero, zero);
    ASSERT_EQ(pixels.size(), height.size());
    double worst = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Height is in the green channel, hence the + 1 in the index below.
            const double expected = std::cos(2 * std::numbers::pi * 3 * x / size);
            worst = std::max(worst, std::abs(pixels[(y * size + x) * 4 + 1] - expected));
        }
    }
    EXPECT_LT(worst, 1e-4);
}

// Every size whose line splits into steps of 8, and one that goes stage by stage, against the sum written out.
TEST_F(FFTTest, EachSizeTransformsAllThreeSpectraAsTheSumOfTheirWaves)
{
    for (const int size : {32, 64, 128, 256}) {
        // A fixed seed for each size makes a failure repeatable. The unsigned arithmetic below
        // wraps around by definition.
        std::uint32_t state = 12345u + static_cast<std::uint32_t>(size);
        const auto random = [&state] {
            state = state * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly; divided by 2^24 they lie in 0 to 1, and the
            // result in -1 up to but not including 1.
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
        };
        std::array<std::vector<float>, 3> spectra;
        for (std::vector<float>& spectrum : spectra) {
            spectrum.assign(static_cast<std::size_t>(size) * size * 4, 0.0f);
            for (std::size_t i = 0; i < spectrum.size(); i += 4) {
                // A sum of size × size random terms grows like the size, so dividing by it keeps
                // the result equally large for all sizes, and one tolerance serves them all.
                spectrum[i] = random() / static_cast<float>(size);
                spectrum[i + 1] = random() / static_cast<float>(size);
            }
        }
        const std::vector<float> pixels = Transform(size, spectra[0], spectra[1], spectra[2]);
        ASSERT_EQ(pixels.size(), spectra[0].size()) << size;

        // Along the rows, then along the columns, in doubles: x(x, y) = sum of X(kx, ky) e^(2 pi i (x kx + y ky) / N).
        using Complex = std::complex<double>;
        const auto at = [size](int x, int y) { return static_cast<std::size_t>(y * size + x); };
        // e^(2 pi i m / N) repeats after N, so the N roots cover every product when it is taken
        // modulo N: for N = 32, 5 × 7 = 35 uses root 3.
        std::vector<Complex> roots(static_cast<std::size_t>(size));
        for (int m = 0; m < size; ++m) {
            roots[static_cast<std::size_t>(m)] = std::polar(1.0, 2 * std::numbers::pi * m / size);
        }
        // Every column of the small sizes, every fifth of the others, to keep the sums short.
        const int stride = size <= 64 ? 1 : 5;
        double worst = 0;
        for (int channel = 0; channel < 3; ++channel) {
            // Only the columns on the stride are filled. The second sum steps through x by the
            // same stride, so the columns left at zero are not read.
            std::vector<Complex> rows(static_cast<std::size_t>(size) * size);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; x += stride) {
                    Complex sum;
                    for (int k = 0; k < size; ++k) {
                        const float* texel = &spectra.at(channel)[at(k, y) * 4];
                        sum += Complex(texel[0], texel[1]) * roots[static_cast<std::size_t>(x * k % size)];
                    }
                    rows[at(x, y)] = sum;
                }
            }
            // The result holds x, height, z: the spectra's order is height, x, z.
            const int component = channel == 0 ? 1 : channel == 1 ? 0 : 2;
            // The program delivers the two horizontal displacements at 0.9 of their sum, the
            // height in full.
            const double scale = channel == 0 ? 1.0 : 0.9;
            for (int x = 0; x < size; x += stride) {
                for (int y = 0; y < size; ++y) {
                    Complex sum;
                    for (int k = 0; k < size; ++k) {
                        sum += rows[at(x, k)] * roots[static_cast<std::size_t>(y * k % size)];
                    }
                    // The spectrum is centred on size / 2, while the sum counts from 0. That shift
                    // multiplies the result by e^(pi i (x + y)), which is 1 or -1 in a chessboard
                    // pattern, and the sign takes it out again.
                    const double expected = ((x + y) % 2 == 0 ? 1 : -1) * scale * sum.real();
                    worst = std::max(worst, std::abs(pixels[at(x, y) * 4 + component] - expected));
                }
            }
        }
        EXPECT_LT(worst, 1e-4) << "size " << size;
    }
}

TEST_F(FFTTest, TheWavesRepeatAfterTheLoopAndFollowTheWind)
{
    const auto node = engine::Node::Create("Simulation");
    const auto fft = node->AddComponent<FFT_GPU>();
    const std::vector<base::Ptr<engine::Material>> materials = {New<engine::Material>()};
    // Returns a copy of the displacement, so that the frames can still be compared after later
    // ticks have drawn the texture anew.
    const auto tick = [&](float time, float wind) {
        fft->ComputeFFT(FFT_GPU::LodPrefix::LOD1, FFT_GPU::LodPrefix::LOD1, 64, 0, 50, 0.3f, wind, 0, time, materials,
                        true);
        return fft->DisplaceTexture->ReadFloats().value();
    };
    const std::vector<float> start = tick(0, 5);
    const std::vector<float> later = tick(1.3f, 5);
    // The loop is five seconds long: time 5 must show the waves of time 0, while 1.3 must differ.
    const std::vector<float> looped = tick(5, 5);
    const auto difference = [](const std::vector<float>& a, const std::vector<float>& b) {
        double most = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            most = std::max(most, static_cast<double>(std::abs(a[i] - b[i])));
        }
        return most;
    };
    double highest = 0;
    // Starts at 1 to look at the height alone, the second of each texel's four floats.
    for (std::size_t i = 1; i < start.size(); i += 4) {
        highest = std::max(highest, static_cast<double>(std::abs(start[i])));
    }
    EXPECT_GT(highest, 0.02) << "a breeze raises waves";
    EXPECT_LT(highest, 2.0) << "but no storm";
    EXPECT_GT(difference(start, later), 0.01);
    EXPECT_LT(difference(start, looped), 1e-3);
    // Three ticks differed in time only, and time does not rebuild the spectrum.
    EXPECT_EQ(fft->SpectrumBuilds(), 1);
    tick(0, 7);
    EXPECT_EQ(fft->SpectrumBuilds(), 2) << "a new wind builds a new spectrum";
    EXPECT_EQ(materials[0]->GetTexture("HV_DispTex_LOD1"), fft->DisplaceTexture);
    EXPECT_EQ(materials[0]->GetTexture("HV_FoamTex_LOD2"), fft->FoamTexture1);
    EXPECT_EQ(fft->LodName(), "LOD1_");

    const std::vector<float> normals = fft->NormalTexture->ReadFloats().value();
    // Every 97th texel is a sample. 97 is odd and the rows are 64 long, so the samples move
    // through all columns instead of staying in one.
    for (std::size_t i = 0; i < normals.size(); i += 4 * 97) {
        EXPECT_NEAR(normals[i] * normals[i] + normals[i + 1] * normals[i + 1] + normals[i + 2] * normals[i + 2], 1,
                    0.01);
        // Normals have unit length and point up along y; above 0.5 means that no sampled slope is
        // steeper than 60 degrees.
        EXPECT_GT(normals[i + 1], 0.5);
    }

    // The same normals in bytes, as pre-baked frames hold them, for the water's pixels.
    EXPECT_EQ(materials[0]->GetTexture("HV_PackedNormTex_LOD1"), fft->PackedNormalTexture);
    const std::vector<float> packed = fft->PackedNormalTexture->ReadFloats().value();
    ASSERT_EQ(packed.size(), normals.size());
    double worst = 0;
    for (std::size_t i = 0; i < normals.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Components from -1 to 1 are packed into 0 to 1: -0.2 becomes 0.4. The fourth channel
            // is not signed, so it is halved and clamped, which keeps values up to 2.
            worst = std::max(worst, static_cast<double>(std::abs(packed[i + c] - (normals[i + c] * 0.5f + 0.5f))));
        }
        worst =
            std::max(worst, static_cast<double>(std::abs(packed[i + 3] - std::clamp(normals[i + 3] * 0.5f, 0.f, 1.f))));
    }
    // One step of a byte, twice the error that rounding to the nearest byte can cause.
    EXPECT_LT(worst, 1.0 / 255);
}

} // namespace
} // namespace HVN
