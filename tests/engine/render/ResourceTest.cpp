#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Node.h"
#include "support/engine/PixelTest.h"

namespace engine {
namespace {

using RenderResourceTest = test::EngineTest;
using GpuBufferTest = test::PixelTest;

TEST_F(RenderResourceTest, AnOwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone)
{
    const auto shared = New<Material>(Shader::kUnlit);
    const auto renderer = Node::Create("Thing")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    const Ptr<Material> own = renderer->OwnMaterial();
    own->SetMainColor(Color::Red);
    EXPECT_EQ(renderer->OwnMaterial(), own);
    EXPECT_EQ(renderer->SharedMaterial(), own);
    EXPECT_EQ(shared->MainColor(), Color::White);
}

TEST_F(RenderResourceTest, MalformedShadersNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {{"#pragma blend shiny", "line 2: 'shiny'"},
                                                         {"#pragma default _Size 1 2", "line 2: the directive ends"},
                                                         {"#pragma stencil equal 300 keep", "line 2: '300'"},
                                                         {"#pragma sparkle", "line 2: unknown directive"},
                                                         {"void main() {}", "#pragma fragment"}};
    for (const auto& [line, message] : cases) {
        EXPECT_THAT([&] { ShaderSource::Parse(std::string("#pragma shader Test\n") + line); },
                    testing::ThrowsMessage<ShaderSyntaxError>(testing::HasSubstr(message)));
    }
}

TEST_F(RenderResourceTest, AnIncludeStandsInPlaceOfItsLineAndTheLinesAfterItKeepTheirNumbers)
{
    const base::TemporaryFolder folder;
    File::WriteText(folder / "fog/Noise.glslh", "#pragma include fog/Hash.glslh\nfloat Noise() { return Hash(); }");
    File::WriteText(folder / "fog/Hash.glslh", "#pragma default _Seed 3\nfloat Hash() { return 0.5; }");
    const ShaderSource source = ShaderSource::Parse("#pragma shader Test/Fog\n#pragma fragment\n"
                                                    "#pragma include fog/Noise.glslh\nvoid main() {}",
                                                    ShaderSource::ReadIncludesFrom(folder.Root()));
    EXPECT_EQ(source.Fragment, "#line 3\n#line 1\n#line 1\n\nfloat Hash() { return 0.5; }\n#line 2\n"
                               "float Noise() { return Hash(); }\n#line 4\nvoid main() {}\n");
    EXPECT_EQ(source.Defaults.GetFloat(PropertyId("_Seed")), 3);
    EXPECT_THAT(source.Includes, testing::ElementsAre("fog/Noise.glslh", "fog/Hash.glslh"));
}

TEST_F(RenderResourceTest, AMissingOrLoopingIncludeNamesTheFileAndTheLine)
{
    const base::TemporaryFolder folder;
    File::WriteText(folder / "a.glslh", "\n#pragma include b.glslh");
    File::WriteText(folder / "b.glslh", "#pragma include a.glslh");
    File::WriteText(folder / "c.glslh", "#pragma include none.glslh");
    const std::pair<const char*, const char*> cases[] = {
        {"nothing.glslh", "line 3: cannot include 'nothing.glslh': there is no such file"},
        {"c.glslh", "c.glslh, line 1: cannot include 'none.glslh': there is no such file"},
        {"a.glslh", "b.glslh, line 1: 'a.glslh' includes itself: a.glslh includes b.glslh includes a.glslh"},
        {"../a.glslh", "line 3: cannot include '../a.glslh': The path '../a.glslh' does not stay inside"},
    };
    for (const auto& [include, message] : cases) {
        const std::string text = std::string("#pragma shader Test\n#pragma fragment\n#pragma include ") + include;
        EXPECT_THAT([&] { ShaderSource::Parse(text, ShaderSource::ReadIncludesFrom(folder.Root())); },
                    testing::ThrowsMessage<ShaderSyntaxError>(testing::HasSubstr(message)))
            << include;
    }
    EXPECT_THAT([] { ShaderSource::Parse("#pragma shader Test\n#pragma include a.glslh\n#pragma fragment\n"); },
                testing::ThrowsMessage<ShaderSyntaxError>(
                    testing::HasSubstr("line 2: 'a.glslh' cannot be included here: the shader comes from no folder")));
}

TEST_F(RenderResourceTest, PicturesSurviveEncodingAndDamagedFilesGiveNone)
{
    const auto picture = New<Texture2D>(3, 2);
    picture->SetPixel(2, 0, {10, 20, 30, 40});
    std::vector<std::uint8_t> file = picture->EncodePng();
    const Ptr<Texture2D> read = Texture2D::Decode(file);
    EXPECT_EQ(read->GetPixel(2, 0), Color32(10, 20, 30, 40));
    EXPECT_EQ(read->GetPixel(2, 1), Color32());
    EXPECT_EQ(Texture2D::Decode(picture->EncodeJpeg())->Width(), 3);
    file.resize(file.size() / 2);
    EXPECT_FALSE(Texture2D::Decode(file));
}

TEST_F(RenderResourceTest, ClockwiseTrianglesFaceTheViewerAndStrayIndicesAreRefused)
{
    const Ptr<Mesh> quad = MakeQuad();
    quad->RecalculateNormals();
    EXPECT_EQ(quad->Normals().at(0), Vector3::Back);
    quad->SetTriangles({0, 1, 4});
    EXPECT_THROW(quad->OnLoaded(), std::runtime_error);
}

TEST_F(RenderResourceTest, ThePoolHandsOutEachTextureOnceAndForgetsIdleOnes)
{
    Ptr<RenderTexture> texture = RenderTexture::GetTemporary(8, 4);
    RenderTexture::ReleaseTemporary(texture);
    RenderTexture::ReleaseTemporary(texture);
    EXPECT_NE(RenderTexture::GetTemporary(8, 4, true), texture);
    EXPECT_EQ(RenderTexture::GetTemporary(8, 4), texture);
    EXPECT_NE(RenderTexture::GetTemporary(8, 4), texture);

    RenderTexture::ReleaseTemporary(texture);
    for (int frame = 0; frame < 100; ++frame) {
        RenderTexture::TrimPool();
    }
    EXPECT_NE(RenderTexture::GetTemporary(8, 4), texture);
}

TEST_F(RenderResourceTest, ATrailCoversOnlyItsLifetime)
{
    const auto trail = Node::Create("Spark")->AddComponent<TrailRenderer>();
    trail->Lifetime = 2.5f;
    trail->StartWidth = trail->EndWidth = 0;
    for (int second = 0; second <= 10; ++second) {
        trail->GetNode()->SetPosition(Vector3::Right * static_cast<float>(second));
        Step(1);
    }
    EXPECT_EQ(trail->WorldBounds(), Bounds::FromMinMax({8, 0, 0}, {10, 0, 0}));
    trail->Clear();
    EXPECT_EQ(trail->WorldBounds().Size(), Vector3::Zero);
}

// Without a GL context nothing can be read, and the caller hears so rather than getting zeros for the GPU's data.
TEST_F(RenderResourceTest, AGpuBufferReadWithoutAContextGivesNothing)
{
    const Ptr<ComputeBuffer> buffer = New<ComputeBuffer>(4, 16);
    EXPECT_FALSE(buffer->GetData());
    std::optional<std::optional<std::vector<std::byte>>> handed;
    buffer->RequestReadback([&](std::optional<std::vector<std::byte>> bytes) { handed = std::move(bytes); });
    EXPECT_FALSE(handed) << "a read-back ends in a later frame";
    Step();
    ASSERT_TRUE(handed);
    EXPECT_FALSE(*handed);
}

// A picture read without a GL context is none, rather than a black one that passes for what was drawn; a screenshot
// of it fails and leaves no file.
TEST_F(RenderResourceTest, APictureReadWithoutAContextGivesNothing)
{
    const Ptr<RenderTexture> texture = New<RenderTexture>(RenderTextureDescriptor{.Width = 4, .Height = 4});
    EXPECT_FALSE(texture->ReadPixels());
    EXPECT_FALSE(texture->ReadFloats());
    EXPECT_FALSE(Graphics::CaptureFrame());
    const base::TemporaryFolder folder;
    const std::string path = folder / "shot.png";
    EXPECT_THROW(Graphics::SaveScreenshot(path), std::runtime_error);
    EXPECT_FALSE(File::Exists(path));
}

TEST_F(GpuBufferTest, AGpuBufferReadsBackWhatItWasGiven)
{
    const Ptr<ComputeBuffer> buffer = New<ComputeBuffer>(2, 4);
    const std::vector<std::byte> written{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4},
                                         std::byte{5}, std::byte{6}, std::byte{7}, std::byte{8}};
    buffer->SetData(written);
    EXPECT_EQ(buffer->GetData(), written);
}

} // namespace
} // namespace engine
