#include "core/math/TrackInfo.h"

#include "base/math/Scalar.h"
#include "base/random/Random.h"
#include "engine/reflect/Reflect.h"

namespace QEL {

void TrackInfo::RegisterType()
{
    Reflect<MoveCurve>("TrackMoveCurve")
        .Field("Offset", &MoveCurve::Offset)
        .Field("RandomOffsets", &MoveCurve::RandomOffsets);
    Reflect<TrackInfo, Asset>("TrackInfo")
        .Field("Route", &TrackInfo::Route)
        .Field("MoveX", &TrackInfo::MoveX)
        .Field("MoveY", &TrackInfo::MoveY)
        .Field("MoveZ", &TrackInfo::MoveZ)
        .Field("TrackTime", &TrackInfo::TrackTime);
}

Vector3 TrackInfo::Evaluate(float timePercent, const Vector3& start, const Vector3& end) const
{
    const float way = Clamp01(Route.Evaluate(Clamp01(timePercent)));
    const Vector3 offset(MoveX.Offset.Evaluate(way), MoveY.Offset.Evaluate(way), MoveZ.Offset.Evaluate(way));
    return start + (end - start) * way + offset;
}

Ptr<TrackInfo> TrackInfo::GetRandomTrack() const
{
    Ptr<TrackInfo> track = New<TrackInfo>(*this);
    for (MoveCurve* move : {&track->MoveX, &track->MoveY, &track->MoveZ}) {
        for (size_t i = 0; i < std::min(move->Offset.keys.size(), move->RandomOffsets.size()); ++i) {
            move->Offset.keys[i].value += Random::Range(-move->RandomOffsets[i], move->RandomOffsets[i]);
        }
    }
    return track;
}

} // namespace QEL
