#include "water/data/HV_Extensions.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/compression/Zlib.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/platform/Folders.h"
#include "engine/reflect/DataReader.h"
#include "engine/reflect/DataWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace HVN {

namespace {

/// The engine's numbers for the pixel formats that a texture file may hold, with their bytes per pixel.
struct FileFormat
{
    std::int32_t Code;
    engine::TextureFormat Format;
    int BytesPerPixel;
};

constexpr FileFormat kFileFormats[] = {
    {1, engine::TextureFormat::Alpha8, 1},
    {4, engine::TextureFormat::Rgba32, 4},
    {20, engine::TextureFormat::RgbaFloat, 16},
};

struct PositionKey
{
    std::uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash
{
    std::size_t operator()(const PositionKey& key) const
    {
        return (static_cast<std::size_t>(key.x) * 73856093u) ^ (static_cast<std::size_t>(key.y) * 19349663u) ^
               (static_cast<std::size_t>(key.z) * 83492791u);
    }
};

PositionKey KeyOf(base::Vector3 position)
{
    // -0 and 0 are one position.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); };
    return {bits(position.x), bits(position.y), bits(position.z)};
}

engine::Data DataOf(const Json& json)
{
    if (json.IsNull()) {
        return {};
    }
    if (json.IsBool()) {
        return json.AsBool();
    }
    if (json.IsInteger()) {
        return json.AsInt64();
    }
    if (json.IsDouble()) {
        return json.AsDouble();
    }
    if (json.IsString()) {
        return json.AsString();
    }
    if (json.IsArray()) {
        engine::Data::List items;
        for (const Json& item : json.AsArray()) {
            items.push_back(DataOf(item));
        }
        return items;
    }
    engine::Data::Map members;
    for (const auto& [key, value] : json.AsObject()) {
        members.emplace_back(key, DataOf(value));
    }
    return members;
}

Json JsonOf(const engine::Data& data)
{
    switch (data.GetKind()) {
    case engine::Data::Kind::Null:
        return {};
    case engine::Data::Kind::Bool:
        return data.AsBool();
    case engine::Data::Kind::Integer:
        return data.AsInteger();
    case engine::Data::Kind::Float:
        return data.AsFloat();
    case engine::Data::Kind::Text:
        return data.AsText();
    case engine::Data::Kind::Bytes: {
        Json bytes = Json::Array();
        for (const std::uint8_t byte : data.AsBytes()) {
            bytes.Add(static_cast<int>(byte));
        }
        return bytes;
    }
    case engine::Data::Kind::List: {
        Json items = Json::Array();
        for (const engine::Data& item : data.AsList()) {
            items.Add(JsonOf(item));
        }
        return items;
    }
    case engine::Data::Kind::Map:
        break;
    }
    Json members = Json::Object();
    for (const auto& [key, value] : data.AsMap()) {
        members.Set(key, JsonOf(value));
    }
    return members;
}

/// Reads fields alone: a record of the data folder names no asset.
class RecordReader final : public engine::DataReader
{};

} // namespace

std::string HV_Extensions::RecordToJson(const base::Object& record)
{
    return JsonOf(engine::WriteFields(record)).DumpIndented();
}

void HV_Extensions::RecordFromJson(std::string_view text, base::Object& record)
{
    RecordReader().ReadFields(record, DataOf(Json::Parse(text)));
}

void HV_Extensions::SerializeToFile(std::string_view pathWithoutExtension, const base::Object* record)
{
    const std::string path(pathWithoutExtension);
    const std::string directory = Path::GetDirectoryName(path);
    if (record == nullptr || directory.empty()) {
        LogError("Can't find directory: " + path);
        return;
    }
    Directory::Create(directory);
    File::WriteText(path + ".txt", RecordToJson(*record));
}

bool HV_Extensions::ReadRecord(std::string_view pathWithoutExtension, base::Object& record)
{
    const std::string path(pathWithoutExtension);
    const std::string file = path + ".txt";
    if (!Directory::Exists(Path::GetDirectoryName(path)) || !File::Exists(file)) {
        return false;
    }
    try {
        RecordFromJson(File::ReadText(file), record);
        return true;
    } catch (const std::exception& error) {
        LogInfo("Error Deserialize From File " + Path::GetFileName(path) + "\n" + error.what());
        return false;
    }
}

bool HV_Extensions::IsValidInstanceName(std::string_view guid)
{
    return !guid.empty() && guid != "." && guid != ".." && guid.find_first_of("/\\") == std::string_view::npos;
}

std::string HV_Extensions::GetInstanceFolder(std::string_view kindFolder, std::string_view guid)
{
    // The identifier becomes a folder's name: it may not climb out of the data folder or be absent.
    if (!IsValidInstanceName(guid)) {
        LogError("The water's identifier '" + std::string(guid) + "' cannot name its data folder");
        return "";
    }
    const std::string root = GetPathToStreamingAssetsFolder();
    if (root.empty()) {
        return "";
    }
    return Path::Combine(root, kindFolder, guid);
}

std::string HV_Extensions::GetPathToStreamingAssetsFolder()
{
    const std::string readOnly = engine::Folders::ReadOnly();
    const std::string direct = Path::Combine(readOnly, DataFolderName);
    if (Directory::Exists(direct)) {
        return direct;
    }
    if (Directory::Exists(readOnly)) {
        const auto found = Directory::GetDirectories(readOnly, DataFolderName, Directory::Search::Recursive);
        if (!found.empty() && Directory::Exists(found.front())) {
            return found.front();
        }
    }
    LogError("Can't find 'Assets/StreamingAssets/WaterSystemData' data folder");
    return "";
}

void HV_Extensions::SaveTextureToFile(const engine::Texture2D& texture, std::string_view pathWithoutExtension)
{
    const std::string path(pathWithoutExtension);
    const std::string directory = Path::GetDirectoryName(path);
    if (directory.empty()) {
        LogError("Can't find directory: " + path);
        return;
    }
    Directory::Create(directory);
    const std::string file = path + ".gz";
    File::Delete(file);
    try {
        const auto format = std::ranges::find(kFileFormats, texture.PixelFormat(), &FileFormat::Format);
        ByteWriter payload;
        payload.WriteInt32(format->Code);
        payload.WriteInt32(texture.Width());
        payload.WriteInt32(texture.Height());
        payload.WriteBytes(texture.Bytes());
        File::WriteBytes(file, Zlib::Compress(payload.Data(), Zlib::Wrapping::Gzip));
    } catch (const std::exception& error) {
        LogError(std::string("SaveTextureToFile error: ") + error.what());
    }
}

base::Ptr<engine::Texture2D> HV_Extensions::ReadTextureFromFile(std::string_view pathWithoutExtension,
                                                                engine::FilterMode filter, engine::TextureWrap wrap)
{
    const std::string file = std::string(pathWithoutExtension) + ".gz";
    if (!File::Exists(file)) {
        LogError("Can't find the file: " + std::string(pathWithoutExtension));
        return nullptr;
    }
    std::string error;
    base::Ptr<engine::Texture2D> texture;
    try {
        texture = DecodeTexturePayload(Zlib::Decompress(File::ReadBytes(file), Zlib::Wrapping::Gzip), error);
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    if (!texture) {
        LogError("ReadTextureFromFileAsync error: " + error);
        return nullptr;
    }
    texture->Filter = filter;
    texture->Wrap = wrap;
    return texture;
}

base::Ptr<engine::Texture2D> HV_Extensions::DecodeTexturePayload(std::span<const std::uint8_t> payload,
                                                                 std::string& error)
{
    if (payload.size() < 12) {
        error = "the texture file ends before its header";
        return nullptr;
    }
    ByteReader reader(payload);
    const std::int32_t code = reader.ReadInt32();
    const std::int32_t width = reader.ReadInt32();
    const std::int32_t height = reader.ReadInt32();
    const auto format = std::ranges::find(kFileFormats, code, &FileFormat::Code);
    if (format == std::end(kFileFormats)) {
        error = "the texture file holds the unknown format " + std::to_string(code);
        return nullptr;
    }
    const std::size_t pixelCount = reader.Remaining() / static_cast<std::size_t>(format->BytesPerPixel);
    if (width <= 0 || height <= 0 || reader.Remaining() % static_cast<std::size_t>(format->BytesPerPixel) != 0 ||
        static_cast<std::int64_t>(width) * height != static_cast<std::int64_t>(pixelCount)) {
        error = "the texture file's pixels do not fit its size";
        return nullptr;
    }
    auto texture = New<engine::Texture2D>(width, height, format->Format);
    const std::span<std::uint8_t> pixels = texture->EditBytes();
    std::memcpy(pixels.data(), payload.data() + 12, pixels.size());
    return texture;
}

std::vector<std::uint8_t> HV_Extensions::Combine(std::span<const std::uint8_t> first,
                                                 std::span<const std::uint8_t> second)
{
    std::vector<std::uint8_t> combined(first.begin(), first.end());
    combined.insert(combined.end(), second.begin(), second.end());
    return combined;
}

void HV_Extensions::SafeDestroy(const std::vector<base::Ref<engine::Node>>& objects)
{
    for (const base::Ref<engine::Node>& object : objects) {
        if (object) {
            engine::Destroy(object);
        }
    }
}

float HV_Extensions::TotalTime()
{
    return static_cast<float>(engine::Time::ScaledTime());
}

float HV_Extensions::DeltaTime()
{
    return std::max(engine::Time::DeltaTime(), 0.0001f);
}

base::Vector3 HV_Extensions::GetRelativeToCameraAreaPos(const engine::Camera& camera, float areaSize, float waterLevel)
{
    const base::Vector3 p = camera.GetNode()->Position();
    const base::Vector3 q = camera.ViewportToWorldPoint({0.5f, 0, camera.NearClipPlane});
    const base::Vector3 offset = q - p;
    const base::Vector3 d = offset.Magnitude() > 0.00001f ? offset.Normalized() : base::Vector3::Zero;
    const float u = std::clamp(d.x * 0.5f + 0.5f, 0.0f, 1.0f);
    const float v = std::clamp(d.z * 0.5f + 0.5f, 0.0f, 1.0f);
    return {p.x + (2 * areaSize * u - areaSize) * 0.5f, waterLevel, p.z + (2 * areaSize * v - areaSize) * 0.5f};
}

bool HV_Extensions::IsLayerRendered(const engine::Camera& camera, int layer)
{
    return (static_cast<std::uint32_t>(camera.CullingMask) >> (static_cast<unsigned>(layer) % 32u) & 1u) != 0;
}

void HV_Extensions::WeldVertices(std::vector<base::Vector3>& vertices, std::vector<base::Color>& colors,
                                 std::vector<std::int32_t>& triangles, std::vector<base::Vector3>& normals)
{
    std::unordered_map<PositionKey, std::int32_t, PositionHash> indexOf;
    std::vector<std::int32_t> newIndex(vertices.size());
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto [found, added] = indexOf.try_emplace(KeyOf(vertices[i]), static_cast<std::int32_t>(kept.size()));
        if (added) {
            kept.push_back(i);
        }
        newIndex[i] = found->second;
    }
    std::vector<base::Vector3> newVertices, newNormals;
    std::vector<base::Color> newColors;
    for (const std::size_t source : kept) {
        newVertices.push_back(vertices[source]);
        newNormals.push_back(normals.at(source));
        newColors.push_back(colors.at(source));
    }
    for (std::int32_t& index : triangles) {
        index = newIndex.at(static_cast<std::size_t>(index));
    }
    vertices = std::move(newVertices);
    colors = std::move(newColors);
    normals = std::move(newNormals);
}

} // namespace HVN
