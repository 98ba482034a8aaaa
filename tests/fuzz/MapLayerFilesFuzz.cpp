// Some of a map's files are read by the layer or the helper that uses them: the ruins with their templates, the
// camera's look-at region, and the list of the map's files that the loading thread reads ahead. Whatever their
// bytes, each gives what it read or logs the file as damaged, and what it gives stays usable: a ruin's place, the
// region's answers for points around it, every path of the list.
//
// The first byte picks the file; the rest is the file. For the region, the points come from the file's own floats.

#include "FuzzChecks.h"
#include "base/bytes/ByteReader.h"
#include "base/log/Log.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "map/camera/CameraClampInRegion.h"
#include "map/core/MapManager.h"
#include "map/core/MapStreams.h"
#include "map/layers/RuntimeRuinLayer.h"
#include "map/resource/MapModuleResourceMgr.h"

#include <memory>

namespace {

using namespace QEL;
using namespace QEL::Map;

constexpr const char* kFolder = "fuzz";
constexpr const char* kFileList = "fuzz/exported_file_list.bytes";

/// Serves the one file of the input as the map's file list.
class OneFile final : public IMapResourceMgr
{
public:
    base::ByteSpan File;

    Ptr<Object> LoadResource(const std::string&, const std::type_info&) override { return nullptr; }
    Ref<Node> LoadGameObject(const std::string&) override { return nullptr; }
    Ref<Node> LoadPrefab(const std::string&) override { return nullptr; }
    Ptr<Material> LoadMaterial(const std::string&) override { return nullptr; }
    std::optional<base::Bytes> LoadTextBytes(const std::string& path, bool) override
    {
        return path == kFileList ? std::optional(base::Bytes(File.begin(), File.end())) : std::nullopt;
    }
    bool Exists(const std::string& path) override { return path == kFileList; }
    TextStream LoadTextStream(const std::string&, bool) override { return nullptr; }
    void LoadTextStreamAsync(const std::string&, Action<TextStream> onLoaded) override { onLoaded(nullptr); }
};

TextStream StreamOf(base::ByteSpan file)
{
    return std::make_shared<const base::ByteSpan>(file);
}

void ReadRuins(base::ByteSpan file)
{
    MapStreams streams;
    streams.Add("ruins.bytes", StreamOf(file));
    const RuntimeRuinLayer ruins("ruins.bytes", &streams);
    for (const char* name : {"", "ruin_0", "0"}) {
        if (const RuntimeRuinLayer::RuntimeRuinData* ruin = ruins.GetRuinData(name)) {
            if (!ruin->ruinTemplate) {
                std::abort();
            }
        }
    }
}

void ReadRegion(base::ByteSpan file)
{
    MapStreams streams;
    streams.Add("region.bytes", StreamOf(file));
    const std::shared_ptr<CameraClampInRegion> region = CameraClampInRegion::Load("region.bytes", &streams);
    if (!region) {
        return;
    }
    // The region's own corners and the points between them, as the camera's moves meet them.
    const std::vector<Vector3>& corners = region->vertices();
    for (size_t i = 0; i < corners.size() && i < 16; ++i) {
        const Vector3 from = corners[i];
        const Vector3 to = corners[(i + 1) % corners.size()];
        Vector3 slid;
        region->ClampAndSlide(from, to, slid);
        region->Contains(to);
        region->ClosestInside((from + to) * 0.5f);
        Vector3 held;
        region->HoldWithin(to * 2.0f, 1.0f, held);
    }
}

void ReadFileList(OneFile& resources, base::ByteSpan file)
{
    resources.File = file;
    try {
        for (const std::string& path : MapManager::LoadFileList(kFolder)) {
            (void)path.size();
        }
    } catch (const base::FormatError&) {
        // The one way in which the list may be refused; the load then goes on without it.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::SilenceTheLog();
    static const std::shared_ptr<OneFile> resources = [] {
        auto installed = std::make_shared<OneFile>();
        MapModuleResourceMgr::SetResourceManagerImpl(installed);
        return installed;
    }();
    if (size < 1) {
        return 0;
    }
    const base::ByteSpan file(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        ReadRuins(file);
        break;
    case 1:
        ReadRegion(file);
        break;
    default:
        ReadFileList(*resources, file);
        break;
    }
    base::FreeReleasedObjects();
    return 0;
}
