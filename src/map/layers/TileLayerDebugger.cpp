/*
 * Builds a grid of debugging labels under the component's own node, one per tile, each with a
 * coloured region and the tile's running index as text. Create fills the list of labels and
 * OnDestroy empties it again.
 */
#include "map/layers/TileLayerDebugger.h"

#include "base/math/Quaternion.h"
#include "base/text/Format.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "map/layers/DrawRegion.h"
#include "map/layers/MapLayerData.h"

namespace QEL::Map {

void TileLayerDebugger::RegisterType()
{
    Reflect<TileLayerDebugger, Component>("TileLayerDebugger");
}

void TileLayerDebugger::Create(const Ptr<MapLayerData>& layerData)
{
    // The stored layer data doubles as the mark that the labels were made. OnDestroy leaves it
    // set, so a later Create does nothing.
    if (mLayerData || !layerData) {
        return;
    }
    mLayerData = layerData;
    int32_t idx = 0;
    for (int32_t y = 0; y < layerData->verticalTileCount(); ++y) {
        // The index runs on across rows instead of restarting: with 4 columns, tile (1,2) gets 2 *
        // 4 + 1 = 9.
        for (int32_t x = 0; x < layerData->horizontalTileCount(); ++x, ++idx) {
            const Vector3 centre = layerData->FromCoordinateToWorldPositionCenter(x, y);
            const Ref<Node> label = Node::Create(Format("{0}, ({1},{2})", idx, x, y));
            // Colours alternate by index, so an odd column count gives a chequered pattern, while
            // an even one gives each column a single colour. The divisors are floats because 34 /
            // 255 in integers would be 0.
            label->AddComponent<DrawRegion>()->Init(centre, {layerData->tileWidth(), 10, layerData->tileHeight()},
                                                    idx % 2 == 0 ? Color(34 / 255.0f, 177 / 255.0f, 76 / 255.0f, 1)
                                                                 : Color(163 / 255.0f, 73 / 255.0f, 164 / 255.0f, 1));
            const Ref<TextMesh> text = label->AddComponent<TextMesh>();
            text->Text = Format("{0}", idx);
            text->FontSize = 32;
            label->SetLocalScale({10, 10, 10});
            label->SetLocalRotation(Quaternion::AngleAxis(45, Vector3::Right));
            label->SetLocalPosition({centre.x, 20, centre.z});
            label->SetParent(GetNode(), false);
            mGameObjects.push_back(label);
        }
    }
}

void TileLayerDebugger::OnDestroy()
{
    for (const Ref<Node>& label : mGameObjects) {
        // A label whose node is already gone is passed over.
        if (label) {
            Destroy(label);
        }
    }
    mGameObjects.clear();
}

void FrontLayerObjectSetting::RegisterType()
{
    Reflect<FrontLayerObjectSetting, Component>("FrontLayerObjectSetting");
}

} // namespace QEL::Map
