#pragma once

#include "water/Fwd.h"

#include "base/bytes/Bytes.h"
#include "base/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/// Baked heights and normals of the water surface, one grid per wave frame. The grid covers a square tile of
/// `DomainScale` metres centred on the origin, and repeats every `DomainScale` metres.
///
/// Its file is an MS-NRBF object graph of the classes below in the library "com.qel.water-system", which is what the
/// bake writes. `Read` accepts that one graph and nothing else. Any thread.
class HVN_FFT_BakeHeightData
{
public:
    struct Vector3Serializable
    {
        float x = 0;
        float y = 0;
        float z = 0;

        Vector3Serializable() = default;
        Vector3Serializable(base::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
        operator base::Vector3() const { return {x, y, z}; }
    };

    /// One wave frame, sample (c, r) at c + r × SourceWidth.
    struct HeightData
    {
        /// Above `WaterHeight`, in metres.
        std::vector<float> PerHeight;
        std::vector<Vector3Serializable> PerNormal;
        /// The normal in its top three bytes, x first, each byte b standing for b / 255 × 2 − 1.
        std::vector<std::uint32_t> Height8Normal24;
    };

    std::vector<HeightData> DataPerFrame;
    float DomainScale = 0;
    std::int32_t SourceWidth = 0;
    std::int32_t SourceHeight = 0;
    float WaterHeight = 0;

    /// Empty for a stream that is damaged, holds another graph, or whose sizes do not fit: a size or `DomainScale`
    /// that is not above 0, or a frame whose arrays do not hold `SourceWidth` × `SourceHeight` samples each.
    static std::optional<HVN_FFT_BakeHeightData> Read(base::ByteSpan stream);
    /// The stream that `Read` takes.
    base::Bytes Write() const;

    static std::uint32_t PackNormal(base::Vector3 normal);
    static base::Vector3 UnpackNormal(std::uint32_t packed);
};

/// The writer of the bake. Any thread.
class HVN_SerializeHeightData
{
public:
    /// Replaces the file with the data's stream; throws base::IoError when it cannot be written.
    static void SerializeBinaryToFile(const HVN_FFT_BakeHeightData& data, std::string_view path);
};
