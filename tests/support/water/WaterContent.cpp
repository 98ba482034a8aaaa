/*
 * Bakes the water content for tests, with the city's sea left out by overwriting its file with an
 * empty one, and opens the resulting bundles.
 */
#include "support/water/WaterContent.h"

#include "base/text/Strings.h"
#include "waterbaker/WaterBakeStep.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace test {
namespace {

// The city's sea: emptied, the bake leaves it out.
constexpr const char* kSea = "water/city.waterbake.yaml";

} // namespace

void BakeWaterPrograms(std::optional<BakedContent>& content)
{
    content.emplace();
    content->CopyRealFolder("water");
    // Has to follow CopyRealFolder, which would otherwise put the full file back.
    content->Write(kSea, "");
    EXPECT_TRUE(content->Bake().Errors.empty());
    content->OpenAllBundles();
}

void BakeWaterScene(std::optional<BakedContent>& content, const std::string& scene, bool bakeSea)
{
    content.emplace();
    content->CopyRealFolder("engine");
    content->CopyRealFolder("water");
    if (!bakeSea) {
        content->Write(kSea, "");
    }
    content->Write("test/test.yaml", scene);
    baker::Baker baker(content->Options());
    baker.AddStep(std::make_unique<waterbaker::WaterBakeStep>());
    // Throws before any bundle is opened, so a scene never starts on a failed bake.
    if (const std::vector<std::string> errors = baker.Run().Errors; !errors.empty()) {
        throw std::runtime_error(base::Join("\n", errors));
    }
    content->OpenAllBundles();
}

} // namespace test
