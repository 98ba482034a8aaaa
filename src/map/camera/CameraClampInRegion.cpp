#include "map/camera/CameraClampInRegion.h"

#include "core/log/D.h"
#include "map/core/MapStreams.h"
#include "map/utils/Readers.h"

#include <cmath>
#include <optional>

namespace QEL::Map {

std::shared_ptr<CameraClampInRegion> CameraClampInRegion::Load(const std::string& dataPath, const MapStreams* streams)
{
    const TextStream stream = MapStreams::Open(streams, dataPath);
    if (!stream) {
        return nullptr;
    }
    try {
        ByteReader reader(*stream);
        reader.ReadInt32();
        auto clamp = std::make_shared<CameraClampInRegion>();
        clamp->mRegionVertices = Utils::ReadVector3Array(reader);
        return clamp;
    } catch (const std::exception& error) {
        D::Error("the camera's look-at region {0} is damaged: {1}", dataPath, error.what());
        return nullptr;
    }
}

namespace {

struct Vec
{
    double x = 0;
    double z = 0;
};

Vec Sub(Vec a, Vec b)
{
    return {a.x - b.x, a.z - b.z};
}

double Dot(Vec a, Vec b)
{
    return a.x * b.x + a.z * b.z;
}

Vec Normalised(Vec v)
{
    const double length = std::sqrt(Dot(v, v));
    return length > 1e-5 ? Vec{v.x / length, v.z / length} : Vec{};
}

/// Where a move meets an edge, and where its slide along the edge ends.
struct SlideInfo
{
    Vec start;
    Vec end;
};

/// The slide of a move that crosses the edge, or none when it does not cross.
std::optional<SlideInfo> GetSlideIntersection(Vec oldPos, Vec newPos, Vec start, Vec end)
{
    const Vec m = Sub(newPos, oldPos);
    const Vec e = Sub(end, start);
    const Vec w = Sub(oldPos, start);
    const Vec n = Normalised({e.z, -e.x});
    const double den = e.z * m.x - e.x * m.z;
    if (den == 0) {
        return std::nullopt;
    }
    const double s = (m.x * w.z - m.z * w.x) / den;
    const double t = (e.x * w.z - e.z * w.x) / den;
    if (s < -0.1 || s > 1.1 || t < -0.1 || t > 1.1) {
        return std::nullopt;
    }
    const Vec hit{oldPos.x + m.x * t, oldPos.z + m.z * t};
    if (std::abs(t) <= 0.1 && Dot(Normalised(m), n) >= 0) {
        return std::nullopt;
    }
    const Vec along = Normalised(e);
    const double slide = Dot(Sub(newPos, hit), along);
    const Vec p{hit.x + along.x * slide, hit.z + along.z * slide};
    const Vec toStart = Normalised(Sub(start, p));
    const Vec toEnd = Normalised(Sub(end, p));
    if (std::abs(Dot(toStart, toEnd) + 1) <= 1e-6) {
        return SlideInfo{hit, p};
    }
    const Vec ds = Sub(start, p);
    const Vec de = Sub(end, p);
    return SlideInfo{hit, Dot(ds, ds) < Dot(de, de) ? start : end};
}

} // namespace

bool CameraClampInRegion::ClampAndSlide(Vector3 oldPos, Vector3 newPos, Vector3& clampedPos) const
{
    clampedPos = newPos;
    const size_t count = mRegionVertices.size();
    for (size_t i = 0; i < count && count > 1; ++i) {
        const Vector3 a = mRegionVertices[i];
        const Vector3 b = mRegionVertices[(i + 1) % count];
        if (const std::optional<SlideInfo> slide =
                GetSlideIntersection({oldPos.x, oldPos.z}, {newPos.x, newPos.z}, {a.x, a.z}, {b.x, b.z})) {
            clampedPos = {static_cast<float>(slide->end.x), newPos.y, static_cast<float>(slide->end.z)};
            return true;
        }
    }
    return false;
}

} // namespace QEL::Map
