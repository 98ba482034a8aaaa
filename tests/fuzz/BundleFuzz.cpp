// Opens a bundle, loads all that it holds and copies its templates. Whatever the bytes, the worst outcome must be a
// logged error.
//
// The checksum and the compression would stop almost every mutation at the door, so the input is tried three ways:
// as a file, as the body of a file, and as the encoded list [type name, fields] of a bundle's only asset.

#include "base/log/Log.h"
#include "engine/RegisterTypes.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/NodeTreeAsset.h"
#include "engine/reflect/DataCodec.h"
#include "engine/scene/Instantiate.h"

namespace engine {
namespace {

void LoadEverything(ByteSpan file)
{
    const Ptr<Bundle> bundle = Bundle::Open(file);
    if (!bundle) {
        return;
    }
    for (const std::string& path : bundle->AssetPaths()) {
        if (const Ptr<NodeTreeAsset> tree = bundle->Load(path).As<NodeTreeAsset>()) {
            DestroyImmediate(Ref<Node>(CopyDetached(*tree->Root())));
        }
    }
    bundle->Unload(true);
}

Bytes AroundOneAsset(ByteSpan input)
{
    BundleFile file{"fuzz.ab"};
    try {
        const Data asset = DecodeData(input);
        file.Assets.emplace_back("Fuzz.asset", asset.AsList().at(0).AsText(), asset.AsList().at(1));
    } catch (const std::exception&) {
        // Not an asset, which leaves the bundle empty.
    }
    return file.Encode();
}

} // namespace
} // namespace engine

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace engine;
    [[maybe_unused]] static const bool isSetUp = [] {
        RegisterTypes();
        SetConsoleLogLevel(LogLevel::Exception);
        return true;
    }();
    const ByteSpan input(data, size);
    LoadEverything(input);
    LoadEverything(BundleFile::Seal(input));
    LoadEverything(AroundOneAsset(input));
    FreeReleasedObjects();
    return 0;
}
