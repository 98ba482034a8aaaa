/*
 * Checks which bundles a second bake writes again after a source or an output has changed. The
 * fixture bakes three folders that refer to one another, and each test then edits a file and
 * compares the list of rebaked bundles. Steps within a test build on the state left by the step
 * before, so their order matters.
 */
#include "BakerTest.h"
#include "baker/Catalog.h"
#include "baker/OutputFolder.h"
#include "base/files/File.h"

namespace baker {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Rebuilding : public test::BakerTest
{
protected:
    void SetUp() override
    {
        content.Write("common/pieces.yaml", "piece Boat: {Hull: 3}\nChart Reef:");
        content.Write("dock/dock.yaml", "template Dock: {use: Boat}");
        content.Write("sea/sea.yaml", "Chart Sea: {Next: Reef}\ntext Log.txt: {file: log.txt}");
        content.Write("sea/log.txt", "calm");
        // This first full bake is the baseline for the later ones: one bundle each for common,
        // dock and sea.
        ASSERT_EQ(Rebaked().size(), 3U);
    }

    std::vector<std::string> Rebaked() const
    {
        const BakeResult result = content.Bake();
        // An ASSERT cannot stand in a function that returns a value, hence EXPECT.
        EXPECT_THAT(result.Errors, IsEmpty());
        return result.Baked;
    }

    test::BakedContent content;
};

TEST_F(Rebuilding, OnlyTheBundlesThatAChangeReachesAreBakedAgain)
{
    content.Write("dock/dock.yaml", "# A comment.\ntemplate Dock: {use: Boat}");
    EXPECT_THAT(Rebaked(), IsEmpty());

    // The piece is expanded into Dock, so dock is rebaked, while common, which declares it, stays
    // as it was.
    content.Write("common/pieces.yaml", "piece Boat: {Hull: 4}\nChart Reef:");
    EXPECT_THAT(Rebaked(), ElementsAre("bundles/dock.ab"));

    content.Write("sea/log.txt", "storm");
    EXPECT_THAT(Rebaked(), ElementsAre("bundles/sea.ab"));

    // Sea refers to Reef but does not contain it, so a new Depth leaves the sea bundle alone.
    // Compare the next test, where Reef changes its bundle and sea must follow.
    content.Write("common/pieces.yaml", "piece Boat: {Hull: 4}\nChart Reef: {Depth: 1}");
    EXPECT_THAT(Rebaked(), ElementsAre("bundles/common.ab"));

    File::WriteText(content.PathOf("bundles/dock.ab"), "damaged");
    EXPECT_THAT(Rebaked(), ElementsAre("bundles/dock.ab"));
}

TEST_F(Rebuilding, AMovedAssetRebakesItsUsersAndItsOldBundleGoes)
{
    content.Write("common/pieces.yaml", "piece Boat: {Hull: 3}\nbundle: charts\nChart Reef:");
    EXPECT_THAT(Rebaked(), ElementsAre("bundles/charts.ab", "bundles/sea.ab"));
    EXPECT_FALSE(File::Exists(content.PathOf("bundles/common.ab")));
}

TEST_F(Rebuilding, AnErrorIsReportedUntilItIsMended)
{
    content.Write("common/pieces.yaml", "piece Boat: {Hull: 3}");
    // The second run has unchanged input and must still report the error rather than skip the file
    // as already handled.
    for (int run = 0; run < 2; ++run) {
        EXPECT_THAT(content.Bake().Errors, ElementsAre(testing::HasSubstr("unknown Chart 'Reef'")));
    }
}

TEST_F(Rebuilding, AStepGetsItsFilesAndSeesTheBundles)
{
    struct Census final : BakeStep
    {
        // Claiming the folder keeps fish.yaml away from the asset parser, for which its content
        // would be an error.
        bool Claims(const std::string& name) const override { return name.starts_with("tables/"); }
        void Run(StepContext& context) override
        {
            // Counted before the census is written, so that file is not included. The expected "1
            // 4 4" starts with fish.yaml and the four assets Dock, Reef, Sea and Log.txt; Boat is
            // a piece and does not count.
            const std::string counts = Join(
                " ", std::vector{context.Files.size(), context.Assets.Entries().size(), context.Output.Files().size()});
            context.Output.Write("census", AsBytes(counts));
        }
    };
    content.Write("tables/fish.yaml", "- not an asset");
    Baker baker(content.Options());
    baker.AddStep(std::make_unique<Census>());
    EXPECT_THAT(baker.Run().Errors, IsEmpty());
    EXPECT_EQ(File::ReadText(content.PathOf("census")), "1 4 4");
}

} // namespace
} // namespace baker
