#pragma once

#include "water/Fwd.h"

#include "base/math/Color.h"
#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "base/object/Ref.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Node;
class Texture2D;
} // namespace engine

namespace HVN {

/// The status of a load that finishes later.
enum class AsyncInitializingStatusEnum
{
    NonInitialized = 0,
    StartedInitialize = 1,
    Initialized = 2,
    Failed = 3,
    BakingStarted = 4,
};

/// The water's shared services: the folder of its baked data and the compressed texture files in it, time that also
/// runs outside play, placement of a simulation area ahead of the camera, layer tests and vertex welding.
/// Main thread only; the reads of its files run their work on the thread pool and end on the main thread.
class HV_Extensions
{
public:
    static constexpr std::string_view DataFolderName = "WaterSystemData";

    /// The water data folder of the read-only folder, or empty, with an error logged, when there is none.
    static std::string GetPathToStreamingAssetsFolder();

    /// Whether a water's identifier may name a folder: it is not empty, "." or "..", and holds no separator.
    static bool IsValidInstanceName(std::string_view guid);
    /// The folder of one water's data of a kind, inside the data folder: empty, with an error logged, for an
    /// identifier that may not name a folder or when there is no data folder.
    static std::string GetInstanceFolder(std::string_view kindFolder, std::string_view guid);

    /// Writes a record's fields as pretty-printed JSON to path + ".txt", making the folder if it is missing. A record
    /// or folder that is absent is logged.
    static void SerializeToFile(std::string_view pathWithoutExtension, const base::Object* record);
    /// Reads path + ".txt" into a new record: none, silently, for a missing file, and none, logged, for one whose text
    /// does not fit the record. The file is read on the thread pool, so that a frame does not wait for the disk; the
    /// record is made and filled on the main thread, where the task ends in a later frame.
    template <class T>
    static engine::Task<base::Ptr<T>> DeserializeFromFile(std::string pathWithoutExtension)
    {
        const std::optional<std::string> text = co_await ReadRecordText(pathWithoutExtension);
        if (!text) {
            co_return nullptr;
        }
        const base::Ptr<T> record = base::New<T>();
        co_return FillRecord(pathWithoutExtension, *text, *record) ? record : nullptr;
    }

    /// Writes path + ".gz": one gzip stream of the format code, width and height (32-bit little-endian) and the
    /// pixels. Failures are logged.
    static void SaveTextureToFile(const engine::Texture2D& texture, std::string_view pathWithoutExtension);
    /// Reads what `SaveTextureToFile` writes; empty, with an error logged, for a missing or damaged file. The file is
    /// read, decompressed and decoded on the thread pool; the texture is made on the main thread, where the task ends
    /// in a later frame.
    static engine::Task<base::Ptr<engine::Texture2D>>
    ReadTextureFromFileAsync(std::string pathWithoutExtension, engine::FilterMode filter, engine::TextureWrap wrap);
    /// The payload of a texture file after decompression; empty, with the reason in `error`, when it is unsound. The
    /// engine's uncompressed formats are read into its RGBA bytes (those of bytes) or RGBA floats (the wider ones).
    static base::Ptr<engine::Texture2D> DecodeTexturePayload(std::span<const std::uint8_t> payload, std::string& error);

    static std::vector<std::uint8_t> Combine(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second);
    /// Destroys each node that still exists, at the end of the frame.
    static void SafeDestroy(const std::vector<base::Ref<engine::Node>>& objects);

    /// The game's scaled time.
    static float TotalTime();
    /// The frame's delta time: none in a paused frame.
    static float DeltaTime();

    /// The centre of a square area of that size on the water, pushed ahead of the camera along its view.
    static base::Vector3 GetRelativeToCameraAreaPos(const engine::Camera& camera, float areaSize, float waterLevel);
    /// Whether the camera draws the layer; layers wrap around at 32.
    static bool IsLayerRendered(const engine::Camera& camera, int layer);

    /// The record's fields as JSON, and back: absent fields keep their values, unknown ones are passed over.
    static std::string RecordToJson(const base::Object& record);
    /// Throws FormatError or engine::DataError for a text that does not fit.
    static void RecordFromJson(std::string_view text, base::Object& record);

    /// Merges vertices of the same position, the first one met keeping its colour and normal; the triangles follow.
    static void WeldVertices(std::vector<base::Vector3>& vertices, std::vector<base::Color>& colors,
                             std::vector<std::int32_t>& triangles, std::vector<base::Vector3>& normals);

private:
    /// The text of path + ".txt", read on the thread pool; none, silently, for a missing file or folder, and none,
    /// logged, for one that cannot be read.
    static engine::Task<std::optional<std::string>> ReadRecordText(std::string pathWithoutExtension);
    /// Fills the record from the text; false, logged, for one that does not fit it.
    static bool FillRecord(std::string_view pathWithoutExtension, std::string_view text, base::Object& record);
};

} // namespace HVN
