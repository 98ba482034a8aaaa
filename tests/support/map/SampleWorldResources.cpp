#include "support/map/SampleWorldResources.h"

#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "map/data/TerramoldData.h"
#include "mapgen/SampleWorldMap.h"
#include "support/core/MemoryResources.h"

namespace test {

void ShipSampleWorld(MemoryResources& resources)
{
    for (const auto& [path, bytes] : mapgen::MakeSampleWorldFiles({})) {
        const base::Ptr<engine::TextAsset> asset = base::New<engine::TextAsset>();
        asset->Text.assign(bytes.begin(), bytes.end());
        resources.Add(path, asset);
    }
    const base::Ptr<QEL::Map::config::TerramoldData> data = mapgen::MakeSampleWorldData({});
    for (const base::Ptr<QEL::Map::config::ModelTemplate>& record : data->modelTemplates->modelTemplates) {
        for (const int32_t index : record->preload ? record->lodInfo.lodPrefabPathIndices : std::vector<int32_t>()) {
            resources.Add(data->modelTemplates->stringTables.at(static_cast<size_t>(index)),
                          base::New<engine::Template>());
        }
    }
}

} // namespace test
