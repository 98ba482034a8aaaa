/*
 * Moves water records and textures between disk and engine objects, and holds small helpers for
 * time, the camera and meshes. A record passes through two trees, the engine's field data and
 * JSON, with a pair of recursive converters between them. A texture file is a gzip stream of three
 * 32-bit integers and raw pixels. On a read, a pool thread decompresses, checks and widens it into
 * a plain buffer, and the main thread then copies that buffer into a new texture. Failures in a
 * file's contents reach the caller as an empty result or false, not as an exception.
 */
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
#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace HVN {

namespace {

/// How a texture file stores one channel.
enum class ChannelKind
{
    Byte,
    Unorm16,
    Half,
    Float,
};

/// The engine's numbers for the pixel formats that a texture file may hold: the channels in their order in a pixel
/// and how each is stored. The engine draws bytes in RGBA and everything wider in four floats, so a file is widened to
/// one of those, with the channels it lacks taken as a one-channel or two-channel texture is sampled: 0, and 1 for
/// alpha. The engine's own three formats, which `SaveTextureToFile` writes, are copied as they are.
struct FileFormat
{
    std::int32_t Code;
    // One letter per channel in file order, so its length is also the channel count.
    std::string_view Channels;
    ChannelKind Kind;
};

// DecodePixels looks a row up by its code and refuses a code that has none. A row also fixes the
// pixel's size in the file: code 16, "rg" in halves, takes 2 × 2 = 4 bytes.
constexpr FileFormat kFileFormats[] = {
    {1, "a", ChannelKind::Byte},    {3, "rgb", ChannelKind::Byte},  {4, "rgba", ChannelKind::Byte},
    {5, "argb", ChannelKind::Byte}, {9, "r", ChannelKind::Unorm16}, {14, "bgra", ChannelKind::Byte},
    {15, "r", ChannelKind::Half},   {16, "rg", ChannelKind::Half},  {17, "rgba", ChannelKind::Half},
    {18, "r", ChannelKind::Float},  {19, "rg", ChannelKind::Float}, {20, "rgba", ChannelKind::Float},
    {62, "rg", ChannelKind::Byte},  {63, "r", ChannelKind::Byte},
};

// These three codes must match rows of the table: CodeOf writes them, and DecodePixels copies
// their pixels without widening.
constexpr std::int32_t kAlpha8 = 1;
constexpr std::int32_t kRgba32 = 4;
constexpr std::int32_t kRgbaFloat = 20;

// Rgba32 leaves the switch and shares the last return with any value that is not listed.
std::int32_t CodeOf(engine::TextureFormat format)
{
    switch (format) {
    case engine::TextureFormat::Alpha8:
        return kAlpha8;
    case engine::TextureFormat::RgbaFloat:
        return kRgbaFloat;
    case engine::TextureFormat::Rgba32:
        break;
    }
    return kRgba32;
}

int BytesPerChannel(ChannelKind kind)
{
    switch (kind) {
    case ChannelKind::Byte:
        return 1;
    case ChannelKind::Unorm16:
    case ChannelKind::Half:
        return 2;
    case ChannelKind::Float:
        break;
    }
    return 4;
}

/// An IEEE 754 half-precision number, little-endian.
float HalfToFloat(std::uint16_t half)
{
    // The sign moves from bit 15 to bit 31, and each return below puts it back.
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    std::uint32_t mantissa = half & 0x3ffu;
    if (exponent == 0x1f) {
        // An exponent of all ones means infinity or NaN, so the float gets its own all-ones
        // exponent. The mantissa moves up by 23 − 10 = 13 bits, which keeps a NaN's payload.
        return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    }
    if (exponent != 0) {
        // The exponent's bias changes from 15 to 127, hence the 112. For 0x3C00 the exponent is
        // 15, 15 + 112 = 127, and the result is 1.0.
        return std::bit_cast<float>(sign | ((exponent + 112) << 23) | (mantissa << 13));
    }
    // Zero needs its own return, which keeps its sign: the loop below would never end with a
    // mantissa of 0.
    if (mantissa == 0) {
        return std::bit_cast<float>(sign);
    }
    // A subnormal half is a normal float.
    std::uint32_t shifted = 113;
    // Each shift brings the highest set bit nearer to bit 10, the implied one, and lowers the
    // exponent to match. For 0x0001, ten shifts take the exponent from 113 to 103, and 2^(103 −
    // 127) = 2^-24 is the smallest half above 0.
    while ((mantissa & 0x400u) == 0) {
        mantissa <<= 1;
        --shifted;
    }
    return std::bit_cast<float>(sign | (shifted << 23) | ((mantissa & 0x3ffu) << 13));
}

float ChannelValue(const std::uint8_t* at, ChannelKind kind)
{
    switch (kind) {
    case ChannelKind::Byte:
        return static_cast<float>(*at) / 255;
    case ChannelKind::Unorm16:
        // The low byte comes first: 0x00 0x80 is 32768, which gives about 0.5, and 0xFF 0xFF gives
        // exactly 1.
        return static_cast<float>(at[0] | at[1] << 8) / 65535;
    case ChannelKind::Half:
        return HalfToFloat(static_cast<std::uint16_t>(at[0] | at[1] << 8));
    case ChannelKind::Float:
        break;
    }
    float value = 0;
    // Copying the bytes lets `at` have any alignment; they keep the machine's own byte order.
    std::memcpy(&value, at, sizeof(value));
    return value;
}

/// The slot of a channel in an RGBA pixel.
std::size_t SlotOf(char channel)
{
    // The letter must be one of the four. For any other, `find` gives npos, which is no index into
    // a pixel.
    return static_cast<std::size_t>(std::string_view("rgba").find(channel));
}

/// Widens the file's pixels into the engine's RGBA bytes or RGBA floats.
void WidenPixels(const FileFormat& format, std::span<const std::uint8_t> pixels, std::span<std::uint8_t> into)
{
    // `into` must already hold 4 bytes for each pixel of a byte format and 16 for each pixel of a
    // wider one, which is how DecodePixels sizes it.
    const std::size_t channels = format.Channels.size();
    const auto width = static_cast<std::size_t>(BytesPerChannel(format.Kind));
    const std::size_t count = pixels.size() / (channels * width);
    for (std::size_t pixel = 0; pixel < count; ++pixel) {
        const std::uint8_t* source = pixels.data() + pixel * channels * width;
        if (format.Kind == ChannelKind::Byte) {
            // Setting the defaults first fills the channels that the file lacks: a one-channel "r"
            // pixel of 7 becomes 7, 0, 0, 255.
            std::uint8_t rgba[4] = {0, 0, 0, 255};
            for (std::size_t c = 0; c < channels; ++c) {
                // The letter decides the place, so this also reorders: the "argb" bytes 10, 20,
                // 30, 40 become 20, 30, 40, 10.
                rgba[SlotOf(format.Channels[c])] = source[c];
            }
            std::memcpy(into.data() + pixel * 4, rgba, sizeof(rgba));
        } else {
            float rgba[4] = {0, 0, 0, 1};
            for (std::size_t c = 0; c < channels; ++c) {
                rgba[SlotOf(format.Channels[c])] = ChannelValue(source + c * width, format.Kind);
            }
            std::memcpy(into.data() + pixel * sizeof(rgba), rgba, sizeof(rgba));
        }
    }
}

// Holds the bit patterns of three floats, so that equality is exact: positions that differ in the
// last bit are two keys.
struct PositionKey
{
    std::uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};

struct PositionHash
{
    std::size_t operator()(const PositionKey& key) const
    {
        // A different odd factor for each coordinate makes positions with swapped coordinates tend
        // to hash apart. A collision costs only time, since the map also compares the whole keys.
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

// Rebuilds a parsed JSON tree as engine data, one call for each value, so the recursion goes as
// deep as the text is nested.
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
    // Whatever passed all the tests above is taken to be an object.
    engine::Data::Map members;
    for (const auto& [key, value] : json.AsObject()) {
        members.emplace_back(key, DataOf(value));
    }
    return members;
}

// The reverse of DataOf for every kind but Bytes.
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
    // Bytes become an array of numbers: 0x0A 0xFF turns into [10, 255]. DataOf reads such an array
    // back as a List, so the kind does not survive the round trip.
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

/// A texture file's pixels in the layout of the engine's texture that will hold them. Made on any thread.
struct DecodedPixels
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    engine::TextureFormat Format = engine::TextureFormat::Rgba32;
    // Width × Height × BytesPerPixelOf(Format) bytes. TextureOf copies them all into a texture
    // made from the three values above, so the four must agree.
    std::vector<std::uint8_t> Bytes;
};

/// What the thread pool's read of a texture file gives the main thread.
struct FileRead
{
    // Tells an absent file from a damaged one, as Pixels is empty for both.
    bool IsMissing = false;
    std::optional<DecodedPixels> Pixels;
    // Why Pixels is empty: the reason from DecodePixels or the text of an exception.
    std::string Error;
};

// Sizes in the engine's layout, not the file's: an "rg" pixel in halves takes 4 bytes in the file
// and 16 here.
std::size_t BytesPerPixelOf(engine::TextureFormat format)
{
    switch (format) {
    case engine::TextureFormat::Alpha8:
        return 1;
    case engine::TextureFormat::RgbaFloat:
        return 16;
    default:
        return 4;
    }
}

/// Empty, with the reason in `error`, for a payload that is unsound. Touches no engine object, so that any thread
/// may run it.
std::optional<DecodedPixels> DecodePixels(std::span<const std::uint8_t> payload, std::string& error)
{
    // The header is three 32-bit integers, 12 bytes in all, so this test keeps the three reads
    // inside the payload.
    if (payload.size() < 12) {
        error = "the texture file ends before its header";
        return std::nullopt;
    }
    ByteReader reader(payload);
    const std::int32_t code = reader.ReadInt32();
    const std::int32_t width = reader.ReadInt32();
    const std::int32_t height = reader.ReadInt32();
    // The codes have gaps, so the row is searched for rather than indexed.
    const auto format = std::ranges::find(kFileFormats, code, &FileFormat::Code);
    if (format == std::end(kFileFormats)) {
        error = "the texture file holds the unknown format " + std::to_string(code);
        return std::nullopt;
    }
    const auto bytesPerPixel = static_cast<std::size_t>(BytesPerChannel(format->Kind)) * format->Channels.size();
    const std::size_t pixelCount = reader.Remaining() / bytesPerPixel;
    // The signs are tested because two negative sizes would give a positive product, and the
    // product is taken in 64 bits because 65536 × 65536 does not fit in 32. For code 3 at 2 × 2,
    // exactly 12 bytes must follow the header: 13 leave a remainder, and 15 make 5 pixels instead
    // of 4.
    if (width <= 0 || height <= 0 || reader.Remaining() % bytesPerPixel != 0 ||
        static_cast<std::int64_t>(width) * height != static_cast<std::int64_t>(pixelCount)) {
        error = "the texture file's pixels do not fit its size";
        return std::nullopt;
    }
    const std::span<const std::uint8_t> pixels = payload.subspan(12);
    // Code 1 has to be tested before the channel kind: it is stored in bytes too and would
    // otherwise become Rgba32.
    DecodedPixels decoded{.Width = width,
                          .Height = height,
                          .Format = code == kAlpha8                     ? engine::TextureFormat::Alpha8
                                    : format->Kind == ChannelKind::Byte ? engine::TextureFormat::Rgba32
                                                                        : engine::TextureFormat::RgbaFloat};
    // The pixel count has been matched with the bytes that are present, so the buffer is at most
    // eight times as long as they are, the case of one 2-byte channel widened to 16 bytes.
    decoded.Bytes.resize(pixelCount * BytesPerPixelOf(decoded.Format));
    // For these codes a pixel has the same size in the file and in the engine, 1, 4 or 16 bytes,
    // so the length of the source is also the length of the buffer.
    if (code == kAlpha8 || code == kRgba32 || code == kRgbaFloat) {
        std::memcpy(decoded.Bytes.data(), pixels.data(), pixels.size());
    } else {
        WidenPixels(*format, pixels, decoded.Bytes);
    }
    return decoded;
}

// Makes an engine object, so it belongs on the main thread, unlike DecodePixels. The copy relies
// on the new texture having exactly as many bytes as the buffer.
base::Ptr<engine::Texture2D> TextureOf(const DecodedPixels& pixels)
{
    auto texture = New<engine::Texture2D>(pixels.Width, pixels.Height, pixels.Format);
    std::memcpy(texture->EditBytes().data(), pixels.Bytes.data(), pixels.Bytes.size());
    return texture;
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
    // The text is parsed and converted in full before any field is read, so malformed JSON throws
    // with the record untouched.
    RecordReader().ReadFields(record, DataOf(Json::Parse(text)));
}

void HV_Extensions::SerializeToFile(std::string_view pathWithoutExtension, const base::Object* record)
{
    const std::string path(pathWithoutExtension);
    const std::string directory = Path::GetDirectoryName(path);
    // A path without a directory part ends here just as an absent record does, under the same
    // message.
    if (record == nullptr || directory.empty()) {
        LogError("Can't find directory: " + path);
        return;
    }
    // Nothing catches an exception from here on, so one from the disk goes to the caller.
    Directory::Create(directory);
    File::WriteText(path + ".txt", RecordToJson(*record));
}

engine::Task<std::optional<std::string>> HV_Extensions::ReadRecordText(std::string pathWithoutExtension)
{
    const std::string file = pathWithoutExtension + ".txt";
    try {
        // The lambda takes copies of both strings, so the pool thread shares nothing with this
        // coroutine's frame.
        co_return co_await engine::RunOnThreadPool([file, path = pathWithoutExtension]() -> std::optional<std::string> {
            if (!Directory::Exists(Path::GetDirectoryName(path)) || !File::Exists(file)) {
                return std::nullopt;
            }
            return File::ReadText(file);
        });
    } catch (const std::exception& error) {
        LogInfo("Error Deserialize From File " + Path::GetFileName(pathWithoutExtension) + "\n" + error.what());
    }
    // The caller cannot tell this from the empty result for an absent file; only the log shows the
    // difference.
    co_return std::nullopt;
}

// Turns the exceptions of RecordFromJson into false. Nothing here restores fields that were
// already set, so the record should then be dropped, as DeserializeFromFile does.
bool HV_Extensions::FillRecord(std::string_view pathWithoutExtension, std::string_view text, base::Object& record)
{
    try {
        RecordFromJson(text, record);
        return true;
    } catch (const std::exception& error) {
        LogInfo("Error Deserialize From File " + Path::GetFileName(std::string(pathWithoutExtension)) + "\n" +
                error.what());
        return false;
    }
}

bool HV_Extensions::IsValidInstanceName(std::string_view guid)
{
    // Both separators are refused on every platform. The dots matter only as whole names: "..a"
    // passes, while "a/.." fails for its separator.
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
    // The lookup has already logged the failure. Without this test the path would be built without
    // the data folder.
    if (root.empty()) {
        return "";
    }
    return Path::Combine(root, kindFolder, guid);
}

std::string HV_Extensions::GetPathToStreamingAssetsFolder()
{
    // Nothing is cached, so each call goes to the disk.
    const std::string readOnly = engine::Folders::ReadOnly();
    const std::string direct = Path::Combine(readOnly, DataFolderName);
    // A direct child wins over a deeper folder of the same name and spares the recursive search.
    if (Directory::Exists(direct)) {
        return direct;
    }
    if (Directory::Exists(readOnly)) {
        const auto found = Directory::GetDirectories(readOnly, DataFolderName, Directory::Search::Recursive);
        // When several folders match, the first in the order of the search is taken.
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
    // Deleting first means that a failure below leaves no older texture to be taken for the new
    // one.
    File::Delete(file);
    try {
        ByteWriter payload;
        // DecodePixels reads these back in the same order and widths, so both must change
        // together. A 2 × 2 Rgba32 texture makes 12 + 16 = 28 bytes before compression.
        payload.WriteInt32(CodeOf(texture.PixelFormat()));
        payload.WriteInt32(texture.Width());
        payload.WriteInt32(texture.Height());
        payload.WriteBytes(texture.Bytes());
        File::WriteBytes(file, Zlib::Compress(payload.Data(), Zlib::Wrapping::Gzip));
    } catch (const std::exception& error) {
        LogError(std::string("SaveTextureToFile error: ") + error.what());
    }
}

engine::Task<base::Ptr<engine::Texture2D>> HV_Extensions::ReadTextureFromFileAsync(std::string pathWithoutExtension,
                                                                                   engine::FilterMode filter,
                                                                                   engine::TextureWrap wrap)
{
    const std::string file = pathWithoutExtension + ".gz";
    // The disk, the decompression and the widening of the pixels take their time away from the frames.
    const FileRead read = co_await engine::RunOnThreadPool([file] {
        FileRead outcome;
        if (!File::Exists(file)) {
            outcome.IsMissing = true;
            return outcome;
        }
        try {
            // The decompressed bytes are a temporary that lives until this statement ends. That is
            // long enough, because DecodePixels copies the pixels into a buffer of its own.
            outcome.Pixels = DecodePixels(Zlib::Decompress(File::ReadBytes(file), Zlib::Wrapping::Gzip), outcome.Error);
        } catch (const std::exception& failure) {
            // Keeping the text lets the main thread log a failure of the disk or of gzip in the
            // same way as a reason from DecodePixels.
            outcome.Error = failure.what();
        }
        return outcome;
    });
    // This comes before the test of Pixels, which is empty for an absent file too, but with no
    // reason in Error.
    if (read.IsMissing) {
        LogError("Can't find the file: " + pathWithoutExtension);
        co_return nullptr;
    }
    if (!read.Pixels) {
        LogError("ReadTextureFromFileAsync error: " + read.Error);
        co_return nullptr;
    }
    const base::Ptr<engine::Texture2D> texture = TextureOf(*read.Pixels);
    // The file stores neither filter nor wrap, so the caller gives them at each read.
    texture->Filter = filter;
    texture->Wrap = wrap;
    co_return texture;
}

base::Ptr<engine::Texture2D> HV_Extensions::DecodeTexturePayload(std::span<const std::uint8_t> payload,
                                                                 std::string& error)
{
    // Applies the same checks as the file read, but makes the texture at once on the calling
    // thread. `error` stays as it was when the payload is sound.
    const std::optional<DecodedPixels> pixels = DecodePixels(payload, error);
    return pixels ? TextureOf(*pixels) : nullptr;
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
        // The list may hold references whose node is already gone; they are skipped.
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
    // The client always plays: a paused frame has no time, and the water's timers stand still in it.
    return engine::Time::DeltaTime();
}

base::Vector3 HV_Extensions::GetRelativeToCameraAreaPos(const engine::Camera& camera, float areaSize, float waterLevel)
{
    const base::Vector3 p = camera.GetNode()->Position();
    const base::Vector3 q = camera.ViewportToWorldPoint({0.5f, 0, camera.NearClipPlane});
    const base::Vector3 offset = q - p;
    // An offset this short has no usable direction. Zero makes u and v 0.5, which centres the area
    // on the camera.
    const base::Vector3 d = offset.Magnitude() > 0.00001f ? offset.Normalized() : base::Vector3::Zero;
    const float u = std::clamp(d.x * 0.5f + 0.5f, 0.0f, 1.0f);
    const float v = std::clamp(d.z * 0.5f + 0.5f, 0.0f, 1.0f);
    // Each term comes to half of areaSize times the direction's component: with areaSize 100 and
    // d.x = 0.6, u is 0.8 and the shift is (160 − 100) × 0.5 = 30. The shift never exceeds half
    // the size on an axis, so the camera stays within the square. The steeper the view, the
    // smaller the shift, as d.y is left out.
    return {p.x + (2 * areaSize * u - areaSize) * 0.5f, waterLevel, p.z + (2 * areaSize * v - areaSize) * 0.5f};
}

bool HV_Extensions::IsLayerRendered(const engine::Camera& camera, int layer)
{
    // The unsigned types keep the shift within 0 to 31 and free of sign bits: layer 33 tests bit
    // 1, and layer -1 tests bit 31.
    return (static_cast<std::uint32_t>(camera.CullingMask) >> (static_cast<unsigned>(layer) % 32u) & 1u) != 0;
}

void HV_Extensions::WeldVertices(std::vector<base::Vector3>& vertices, std::vector<base::Color>& colors,
                                 std::vector<std::int32_t>& triangles, std::vector<base::Vector3>& normals)
{
    std::unordered_map<PositionKey, std::int32_t, PositionHash> indexOf;
    // For each old vertex, its index in the welded arrays.
    std::vector<std::int32_t> newIndex(vertices.size());
    // The old index of each vertex that stays, in the order of the welded arrays.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // kept.size() is the slot that this vertex would take, and it is stored only when the
        // position is new; otherwise `found` is the earlier entry. Positions A, B, A give kept =
        // {0, 1} and newIndex = {0, 1, 0}.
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
        // Normals and colours run parallel to the vertices; `at` throws when one of them is too
        // short for a vertex that stays.
        newNormals.push_back(normals.at(source));
        newColors.push_back(colors.at(source));
    }
    for (std::int32_t& index : triangles) {
        // Each index must name an old vertex, or `at` throws, also for a negative one, which the
        // cast makes huge. With newIndex {0, 1, 0} the triangle 0, 1, 2 becomes 0, 1, 0: triangles
        // that collapse stay in the list, so its length does not change.
        index = newIndex.at(static_cast<std::size_t>(index));
    }
    // The caller's arrays are replaced last and together, since the loop over `kept` still reads
    // them by their old indices.
    vertices = std::move(newVertices);
    colors = std::move(newColors);
    normals = std::move(newNormals);
}

} // namespace HVN
