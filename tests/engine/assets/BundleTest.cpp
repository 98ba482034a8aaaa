/*
 * Bakes a small set of bundles that depend on each other and tests opening, loading, unloading and
 * releasing them, together with the manifest, sprite atlases, built-in resources and scenes.
 * Bundles stay open after the pointer from Open is dropped, so several tests open one only for its
 * effect on later loads. Ptr variables hold an asset, while Ref variables only watch whether it
 * still exists.
 */
#include "engine/assets/Bundle.h"

#include "base/files/File.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/graphics/Image.h"
#include "support/engine/BakedContent.h"
#include "support/engine/EngineTest.h"
#include "support/engine/SampleTypes.h"

namespace engine {
namespace {

using namespace test::sample;
using testing::ElementsAre;

class Bundles : public test::EngineTest
{
protected:
    void SetUp() override
    {
        // The sample types come first because the content below names them.
        test::sample::RegisterTypes();
        // The references cross bundles: Ferry in dock needs Reef in sea, which needs Trench in
        // deep, and Sign in dock shows a sprite whose atlas is in deep. Regatta is marked as
        // bundled, while Harbour is built in.
        content.Write("all.yaml", R"(
bundle: deep
Chart Trench: {Depth: 900}
sprite dot: {size: 4, fill: "#00ff00"}
bundle: sea
Chart Reef: {Next: Trench}
bundle: dock
template Ferry: {Ship: {Map: Reef}}
template Sign: {Image: dot}
scene Regatta: {bundled: true, /Boat: }
bundle: builtin
text Config/motto.txt: Ahoy
scene Harbour: {/Ferry: {use: Ferry, Ship: {Mast: Tower}}, /Tower: }
)");
        ASSERT_THAT(content.Bake().Errors, testing::IsEmpty());
    }

    std::string PathOf(const std::string& name) const { return content.PathOf("bundles/" + name + ".ab"); }
    Ptr<Bundle> Open(const std::string& name) const { return Bundle::Open(PathOf(name)); }

    test::BakedContent content;
};

TEST_F(Bundles, CarryTheirOwnNameAndOpenOnce)
{
    // The bundle sits between 100 bytes of 0xff and 100 zero bytes, so opening it at offset 100
    // must cope with foreign bytes on both sides.
    Bytes archive(100, 0xff);
    std::ranges::copy(File::ReadBytes(PathOf("deep")), std::back_inserter(archive));
    archive.resize(archive.size() + 100);
    File::WriteBytes(content.PathOf("archive"), archive);

    const Ptr<Bundle> bundle = Bundle::Open(content.PathOf("archive"), 100);
    EXPECT_EQ(bundle->Name(), "bundles/deep.ab");
    // Refused because the bundle is already open from the archive, although this is another path:
    // its own name counts, not the file it came from.
    EXPECT_FALSE(Open("deep"));
    EXPECT_THAT(Bundle::AllOpen(), ElementsAre(bundle));
    // Names ignore case, and both requests give the same object; asking for the wrong type gives
    // null.
    EXPECT_EQ(bundle->Load<Chart>("trench.ASSET"), bundle->Load("Trench.asset"));
    EXPECT_FALSE(bundle->Load<TextAsset>("Trench.asset"));
    EXPECT_FALSE(bundle->Load("Missing.asset"));

    bundle->Unload(false);
    EXPECT_TRUE(Open("deep"));
}

TEST_F(Bundles, EveryCutOrFlippedByteIsALoggedError)
{
    test::ExpectError("cannot open the bundle");
    const Bytes sound = File::ReadBytes(PathOf("sea"));
    // Each round makes two faulty copies: one with the lowest bit of byte i flipped, one cut to
    // its first i bytes, from empty up to one byte short. Both must fail, hence two errors per
    // byte below.
    for (std::size_t i = 0; i < sound.size(); ++i) {
        Bytes flipped = sound;
        flipped[i] ^= 1;
        EXPECT_FALSE(Bundle::Open(flipped));
        EXPECT_FALSE(Bundle::Open(ByteSpan(sound).first(i)));
    }
    EXPECT_EQ(test::CountErrors("cannot open the bundle"), 2 * static_cast<int>(sound.size()));
}

TEST_F(Bundles, AnAssetThatCannotBeReadIsALoggedErrorAndSparesTheOthers)
{
    BundleFile file{"odd.ab"};
    file.Assets.emplace_back("Unknown", "Kraken", Data::Map());
    file.Assets.emplace_back("Misfit", "Chart", Data::Map{{"Depth", "deep"}});
    // A chain in which each chart names the next, so loading "0" would have to follow 5000 links.
    // It is cut with the "too long" error, but the first chart and its neighbour are still there.
    for (int i = 0; i < 5000; ++i) {
        file.Assets.emplace_back(std::to_string(i), "Chart", Data::Map{{"Next", std::to_string(i + 1)}});
    }
    const Ptr<Bundle> bundle = Bundle::Open(file.Encode());

    test::ExpectError("cannot load Unknown");
    test::ExpectError("cannot load Misfit");
    test::ExpectError("too long");
    EXPECT_FALSE(bundle->Load("Unknown"));
    EXPECT_FALSE(bundle->Load("Misfit"));
    EXPECT_TRUE(bundle->Load<Chart>("0")->Next);
}

TEST_F(Bundles, TheManifestLeadsToAllThatATemplateNeeds)
{
    const auto manifest = Open("bundles")->Load<BundleManifest>("AssetBundleManifest");
    EXPECT_THAT(manifest->GetAllDependencies("sea.ab"), ElementsAre("deep.ab"));
    // The entries form a circle, a to b and back to a. The search must end, and a is not listed
    // among its own dependencies.
    manifest->DirectDependencies = {{"a", {"b"}}, {"b", {"c", "a"}}};
    EXPECT_THAT(manifest->GetAllDependencies("a"), ElementsAre("b", "c"));

    const Ptr<Bundle> deep = Open("deep");
    Open("sea");
    const Ref<Node> ferry = Instantiate(Open("dock")->Load<Template>("Ferry.prefab"));
    // The reference inside the template and a direct load from deep lead to the same Trench
    // object.
    EXPECT_EQ(ferry->GetComponent<Ship>()->Map->Next, deep->Load("Trench.asset"));
}

TEST_F(Bundles, AsynchronousLoadsEndNextFrameOrWhenRead)
{
    const auto opening = Bundle::OpenAsync(PathOf("deep"));
    const Task<Ptr<Bundle>> opened = opening->Finished();
    EXPECT_FALSE(opening->IsDone());
    // Reading Result finishes the opening at once, so a load can start from it in the same frame.
    // The task taken from Finished still completes only with the next frame.
    const auto loading = opening->Result()->LoadAsync<Chart>("Trench.asset");
    EXPECT_FALSE(opened.IsCompleted());
    EXPECT_FALSE(loading->IsDone());

    Step();
    EXPECT_EQ(opened.Result(), opening->Result());
    ASSERT_TRUE(loading->IsDone());
    EXPECT_EQ(loading->Result()->Depth, 900);
}

TEST_F(Bundles, UnloadingDestroysLoadedAssetsOnlyWhenAskedAndNeverInstances)
{
    for (const bool destroyLoaded : {false, true}) {
        content.OpenAllBundles();
        const Ptr<Template> ferry = content.Load<Template>("Ferry");
        const Ref<Node> instance = Instantiate(ferry);
        Bundle::UnloadAll(destroyLoaded);
        Step();
        // The local Ptr keeps the template object in memory in both rounds, so destruction shows
        // in IsDestroyed and the missing root, not in a null pointer.
        EXPECT_EQ(ferry->IsDestroyed(), destroyLoaded);
        EXPECT_EQ(!ferry->Root(), destroyLoaded);
        EXPECT_TRUE(instance);
    }
}

TEST_F(Bundles, ReleasedAssetsThatNothingHoldsAreFreedAndReadAgainAndTheOthersComeBackAsTheyWere)
{
    content.OpenAllBundles();
    const Ptr<Chart> reef = content.Load<Chart>("Reef");
    const Ref<Chart> trench = reef->Next;
    const Ref<Template> sign = content.Load<Template>("Sign");
    // Reef is held by the local Ptr and Trench by Reef, so both stay; Sign is only watched by a
    // Ref and is freed. Loading Sign again later must bring back a template with its root.
    Bundle::ReleaseUnusedAssets();
    Step();
    EXPECT_FALSE(sign) << "nothing held it";
    EXPECT_TRUE(trench) << "the reef holds it";
    EXPECT_EQ(content.Load<Chart>("Reef"), reef);
    EXPECT_EQ(content.Load<Chart>("Trench"), trench.Get());
    const Ptr<Template> again = content.Load<Template>("Sign");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Root()) << "read anew";
}

TEST_F(Bundles, ASpriteOfAClosedAtlasIsRequestedAndOutlivesItsBundle)
{
    std::string tag;
    SpriteAtlas::Supply supply;
    const Ref<Node> listener = Node::Create("Listener");
    // Showing a sprite whose atlas is in a closed bundle raises this request. The listener keeps
    // the tag and the answer function so that the test can supply the atlas later.
    SpriteAtlas::Requested().Add(listener, [&](std::string requested, SpriteAtlas::Supply answer) {
        tag = std::move(requested);
        supply = std::move(answer);
    });
    const Ptr<Sprite> sprite =
        Instantiate(Open("dock")->Load<Template>("Sign.prefab"))->GetComponent<Image>()->GetSprite();
    EXPECT_FALSE(sprite->Sheet);

    const Ptr<Bundle> deep = Open("deep");
    supply(deep->Load<SpriteAtlas>(tag));
    // Unloading with true destroys what the bundle loaded, but the sheet now in use by the sprite
    // must survive it.
    deep->Unload(true);
    Step();
    EXPECT_FALSE(sprite->Sheet->IsDestroyed());
    // The pixel at the sprite's corner in the sheet has the green fill given to dot.
    EXPECT_EQ(sprite->Sheet.As<Texture2D>()->GetPixel(ToInt(sprite->Area.x), ToInt(sprite->Area.y)),
              Color32(0, 255, 0));
}

TEST_F(Bundles, BuiltInResourcesNeedNoOpenBundle)
{
    EXPECT_EQ(Resources::Load<TextAsset>("config/Motto")->Text, "Ahoy");
    // Case is ignored, but a name must match in full: the start of one finds nothing.
    EXPECT_FALSE(Resources::Load<TextAsset>("Config/mot"));

    const Ref<Node> old = Node::Create("Old");
    const Ref<Scene> harbour = SceneLoader::Load("Harbour");
    // A plain load replaces the running scene, so the node in it is gone.
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::ActiveScene(), harbour);
    const Ref<Ship> ferry = SceneManager::FindComponent<Ship>();
    // Ferry stands before Tower in the scene, yet its reference to Tower is already set when it
    // wakes.
    EXPECT_EQ(ferry->MastAtWake, "Tower");
    EXPECT_EQ(ferry->Map->Next->Depth, 900);
    EXPECT_TRUE(Bundle::AllOpen().empty());
}

TEST_F(Bundles, AnAdditiveSceneCompletesAfterItsStartAndUnloadsAlone)
{
    const Ref<Node> old = Node::Create("Old");
    bool startedWhenLoaded = false;
    SceneLoader::Loaded().Add(old, [&](const Ref<Scene>&, SceneLoadMode) {
        startedWhenLoaded = SceneManager::FindComponent<Ship>()->Started;
    });
    const Task<Ref<Scene>> loading = SceneLoader::LoadAsync("Harbour", SceneLoadMode::Additive);
    EXPECT_FALSE(SceneManager::FindScene("Harbour"));
    // The two roots are Ferry and Tower. Loaded is raised only after their components have
    // started, and the active scene stays the old one.
    EXPECT_EQ(Await(loading)->Roots().size(), 2U);
    EXPECT_TRUE(startedWhenLoaded);
    EXPECT_EQ(SceneManager::ActiveScene(), old->GetScene());

    EXPECT_TRUE(Await(SceneLoader::UnloadAsync("Harbour")));
    EXPECT_FALSE(SceneManager::FindActive("Tower"));
    EXPECT_TRUE(old);
}

TEST_F(Bundles, ABundledSceneNeedsItsBundle)
{
    test::ExpectError("there is no scene named Regatta");
    const Ref<Node> old = Node::Create("Old");
    // The failed load leaves the current scene and its node as they were.
    EXPECT_FALSE(SceneLoader::Load("Regatta"));
    EXPECT_TRUE(old);
    Open("dock");
    EXPECT_TRUE(SceneLoader::Load("Regatta"));
}

} // namespace
} // namespace engine
