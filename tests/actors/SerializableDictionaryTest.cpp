/*
 * Checks a dictionary that is serialized as two parallel lists, and bake settings that hold such a
 * dictionary. OnBeforeSerialize fills the lists from the pairs and OnAfterDeserialize fills the
 * pairs from the lists, so a round trip is to save, copy both lists and load.
 */
#include "actors/animation/SerializableDictionary.h"
#include "actors/animation/BakeSettings.h"
#include "support/actors/BakedFigures.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore {
namespace {

using testing::HasSubstr;
using testing::Pair;
using testing::UnorderedElementsAre;

TEST(SerializableDictionary, SavingAndLoadingKeepsEveryPair)
{
    SerializableDictionary<std::string, std::string> saved;
    saved.OnBeforeSerialize();
    EXPECT_TRUE(saved.keys.empty() && saved.values.empty());

    saved["Body"] = "Q7/BakedFrames";
    saved["Hat"] = "Q7/Lit";
    saved.OnBeforeSerialize();
    SerializableDictionary<std::string, std::string> loaded;
    loaded.keys = saved.keys;
    loaded.values = saved.values;
    loaded.OnAfterDeserialize();
    EXPECT_THAT(loaded, UnorderedElementsAre(Pair("Body", "Q7/BakedFrames"), Pair("Hat", "Q7/Lit")));
    // Which pair comes second is left open; what counts is that one index leads to the key and the
    // value of the same pair.
    EXPECT_EQ(saved.at(saved.keys[1]), saved.values[1]) << "the lists go key for key";
}

TEST(SerializableDictionary, ListsThatDoNotFitLeaveItEmpty)
{
    SerializableDictionary<int, int> dictionary;
    // This pair must be gone after the failed load: the lists replace the old contents even when
    // they do not fit together.
    dictionary[9] = 9;
    dictionary.keys = {1, 2, 3};
    dictionary.values = {1, 2};
    try {
        dictionary.OnAfterDeserialize();
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("there are 3 keys and 2 values after deserialization"));
    }
    EXPECT_TRUE(dictionary.empty());

    // Key 1 comes again at index 2, so the load throws there: 1 and 2 are already in, 30 does not
    // replace 10, and key 4 is not reached.
    dictionary.keys = {1, 2, 1, 4};
    dictionary.values = {10, 20, 30, 40};
    EXPECT_THROW(dictionary.OnAfterDeserialize(), std::invalid_argument);
    EXPECT_THAT(dictionary, UnorderedElementsAre(Pair(1, 10), Pair(2, 20))) << "the pairs before the repeat stay";
}

class BakeSettingsTest : public test::EngineTest
{};

TEST_F(BakeSettingsTest, AListOfModelsIsReadWithItsShadersAndTheDefaultsOfNewSettings)
{
    test::BakedFigures figures(R"(
PrefabBakingList Bakes:
  prefabs:
    - {guid: crab, useVertexAnimation: true, materialShaders: {Shell: Q7/BakedVertices}}
    - {guid: gull}
)",
                               {});
    const auto list = test::BakedContent::Load<PrefabBakingList>("Bakes");
    ASSERT_EQ(list->prefabs.size(), 2U);
    // The content gives crab no interval, so the 4 comes from the defaults of new settings, as
    // does the texture flag below.
    EXPECT_EQ(list->prefabs[0].sampleFrameInterval, 4);
    EXPECT_THAT(list->prefabs[0].materialShaders, UnorderedElementsAre(Pair("Shell", "Q7/BakedVertices")));
    EXPECT_TRUE(list->prefabs[1].materialShaders.empty());
    EXPECT_TRUE(list->useRGBA32Texture);
}

} // namespace
} // namespace Q7::ScriptCore
