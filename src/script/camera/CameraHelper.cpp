/*
 * Turns finger movements into camera states and eases states that leave their range back into it.
 * The functions edit a state that the caller holds, but cast their rays from the bound camera and
 * read its position through CameraMgr, so both should describe the same moment.
 * UpdateCorrectionResistance damps a move out of range and leaves a time and a remaining
 * displacement, which UpdateCorrectionMove then uses up over the following frames.
 */
#include "script/camera/CameraHelper.h"

#include "engine/render/Camera.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraGeometry.h"
#include "script/camera/CameraMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Q7::ScriptCore::CameraHelper {
namespace {

bool IsFinite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const CameraModifyInfo& info)
{
    return IsFinite(info.Position) && IsFinite(info.Rotation) && std::isfinite(info.Fov);
}

Vector2 Mid(Vector2 a, Vector2 b)
{
    return (a + b) * 0.5f;
}

const CommonCfg& Common()
{
    return SingletonConfig<CameraConfig>::OrDefaults().Common;
}

RangeBound MoveRange()
{
    const Ptr<SceneCfg>& scene = CameraMgr::I().CurrentSceneCfg();
    return scene ? scene->MoveRange : RangeBound{};
}

} // namespace

std::optional<Vector3> GroundPoint(Vector2 screenPos)
{
    const Ref<Camera>& camera = CameraMgr::I().BindCamera();
    if (!camera) {
        return std::nullopt;
    }
    const Ray ray = camera->ScreenPointToRay(screenPos);
    if (ray.direction.y == 0) {
        return std::nullopt;
    }
    const float distance = -ray.origin.y / ray.direction.y;
    // A ray that points away from the ground gives a negative distance, and a nearly level one can
    // overflow to infinity; the negated test also catches NaN.
    if (!(distance >= 0) || !std::isfinite(distance)) {
        return std::nullopt;
    }
    const Vector3 point = ray.origin + ray.direction * distance;
    return IsFinite(point) ? std::optional(point) : std::nullopt;
}

void UpdateMove(Vector2 endScreenPos, Vector2 deltaScreenPos, CameraModifyInfo& camInfo)
{
    const auto from = GroundPoint(endScreenPos - deltaScreenPos);
    const auto to = GroundPoint(endScreenPos);
    if (!from || !to) {
        return;
    }
    // The camera moves against the finger, so the ground that was under it stays under it: a drag
    // from ground x 10 to 12 moves the camera by -2.
    const Vector3 move = *from - *to;
    if (move.x * move.x + move.z * move.z > CameraDef::SqrEpsilon) {
        camInfo.Position.x += move.x;
        camInfo.Position.z += move.z;
    }
}

bool UpdateMoveScale(const Touch& touch0, const Touch& touch1, CameraModifyInfo& info)
{
    const float sqr0 = touch0.DeltaPosition.SqrMagnitude();
    const float sqr1 = touch1.DeltaPosition.SqrMagnitude();
    if (sqr0 < CameraDef::SqrEpsilon && sqr1 < CameraDef::SqrEpsilon) {
        return false;
    }
    // A is the finger that moved less, B the other; q is where B would be had it moved along with A.
    const Touch& a = sqr0 < sqr1 ? touch0 : touch1;
    // On a tie touch1 counts as A, the same way as in the line above.
    const Touch& b = sqr0 < sqr1 ? touch1 : touch0;
    const Vector2 a0 = a.Position - a.DeltaPosition;
    const Vector2 a1 = a.Position;
    const Vector2 b0 = b.Position - b.DeltaPosition;
    const Vector2 b1 = b.Position;
    const Vector2 q = b0 + a.DeltaPosition;

    const float prevDist = (a0 - b0).Magnitude();
    const float curDist = (a1 - b1).Magnitude();
    // Both distances are divisors, directly or through lambda, so fingers that nearly coincide are
    // refused.
    if (prevDist < 0.01f || curDist < 0.01f) {
        return false;
    }
    const Vector2 qa = q - a1;
    const float qaSqr = qa.SqrMagnitude();
    // Half the growth of the finger gap, as a share of the old gap and measured along the old
    // line. With A still at (0, 0) and B going from (100, 0) to (200, 0), q is (100, 0) and lambda
    // is 50 / 100 = 0.5.
    const float lambda = qaSqr > 0 ? Vector2::Dot(Mid(a1, b1) - Mid(a1, q), qa) / qaSqr : 0.0f;

    CameraMgr& mgr = CameraMgr::I();
    const float height = mgr.CameraPosition().y;
    // Spreading the fingers lowers the camera: a gap growing from 100 to 200 takes a height of 60
    // to 30.
    const float newHeight = height * prevDist / curDist;

    const auto ga0 = GroundPoint(a0);
    const auto ga1 = GroundPoint(a1);
    const auto gb0 = GroundPoint(b0);
    const auto gMidQ = GroundPoint(Mid(a1, q));
    const auto gMidB = GroundPoint(Mid(a1, b1));
    if (!ga0 || !ga1 || !gb0 || !gMidQ || !gMidB) {
        return false;
    }
    CameraModifyInfo next = info;
    const Vector3 p = info.Position;
    // The first two terms keep the ground that was under A beneath it at the new height, by
    // scaling the camera's level offset from that ground. The third pans by the shift of the
    // midpoint, and the lambda term takes out the part along the finger line, which the zoom
    // already covers.
    const auto axis = [&](float Vector3::* c) {
        return (*ga0).*c + (p.*c - (*ga1).*c) / p.y * newHeight + ((*gMidQ).*c - (*gMidB).*c) -
               lambda * ((*ga0).*c - (*gb0).*c);
    };
    next.Position = {axis(&Vector3::x), newHeight, axis(&Vector3::z)};

    const auto focus = CameraGeometry::GetLookAtPointOnXZPlane(next, 0);
    if (!focus) {
        return false;
    }
    // Lets the manager place the camera for the new height around the same focus; where it gives
    // no placement, the position worked out above stands.
    if (const auto placement = mgr.CalcFocusPositionByHeight(newHeight, next.Rotation, *focus)) {
        placement->ApplyTo(next);
    }
    if (!IsFinite(next)) {
        return false;
    }
    // The only write to the caller's state, so a false return leaves it untouched.
    info = next;
    return true;
}

bool UpdateCorrectionResistance(CameraModifyInfo& target, float& correctionTime, Vector3& fixVec)
{
    const RangeBound range = MoveRange();
    const auto correction = CameraGeometry::CalcBoundaryCorrection(range, target);
    if (!correction || !IsFinite(*correction)) {
        // A time of zero makes UpdateCorrectionMove return at once, so an old fixVec is not
        // applied.
        correctionTime = 0;
        return false;
    }
    fixVec = *correction;
    CalcOverLineLimit(range, target, fixVec);
    correctionTime = Common().CorrectionTime;
    return fixVec.SqrMagnitude() > CameraDef::SqrEpsilon;
}

void CalcOverLineLimit(const RangeBound& range, CameraModifyInfo& target, Vector3& fixVec)
{
    const CommonCfg& common = Common();
    // A tiny correction, or a setting that allows no overhang, is applied in full at once and
    // leaves nothing to ease.
    if (fixVec.SqrMagnitude() < CameraDef::SqrEpsilon || common.OverViewPct <= 0 || common.OverHeightPct <= 0) {
        target.Position = target.Position + fixVec;
        fixVec = Vector3::Zero;
        return;
    }
    CameraMgr& mgr = CameraMgr::I();
    const Vector3 delta = target.Position - mgr.CameraPosition();
    CameraModifyInfo next = target;
    Vector3 nextFix = fixVec;
    if (std::abs(fixVec.y) > 0.001f) {
        const float bound = fixVec.y > 0 ? range.RangeY.x : range.RangeY.y;
        // The further out, the more of the move is held back. With a top of 100 and OverHeightPct
        // 0.1 the give is 10, so being 5 over holds half the move and 10 over holds all of it.
        const float share = std::clamp(std::abs(fixVec.y) / (common.OverHeightPct * bound), 0.0f, 1.0f);
        const float held = delta.y * share;
        const auto placement =
            mgr.CalcFocusPositionByHeight(target.Position.y - held, mgr.CameraEulerAngles(), mgr.GetLookAtPos(0));
        if (placement) {
            placement->ApplyTo(next);
            nextFix.y += held;
        }
    } else {
        const Vector2 visible = mgr.GetViewportXZPlaneSize();
        const float span = common.OverViewPct * std::min(visible.x, visible.y);
        const auto share = [span](float over) {
            return span > 0 ? std::clamp(std::abs(over) / span, 0.0f, 1.0f) : 1.0f;
        };
        // Sideways shares are taken for each axis, while the height change is held whole. Adding
        // the same vector to the correction keeps the final position, target plus correction,
        // unchanged.
        const Vector3 held{delta.x * share(fixVec.x), delta.y, delta.z * share(fixVec.z)};
        next.Position = next.Position - held;
        nextFix = nextFix + held;
    }
    if (IsFinite(next) && IsFinite(nextFix)) {
        target = next;
        fixVec = nextFix;
    }
}

void UpdateCorrectionMove(float dt, CameraModifyInfo& target, float& fixTime, Vector3& fixVec)
{
    if (fixTime <= 0) {
        return;
    }
    // Dividing by the time left gives an even pace: with 0.1 s and frames of 0.02 s, the first
    // takes 1/5 of the whole and the second 1/4 of the remaining 4/5. The clamp makes the last
    // frame land exactly.
    const float k = std::clamp(dt / fixTime, 0.0f, 1.0f);
    const Vector3 step = fixVec * k;
    fixVec = fixVec - step;
    fixTime -= dt;
    CameraMgr& mgr = CameraMgr::I();
    // A purely vertical step goes through the manager, around the current look-at point; a mixed
    // step, or one without a placement, is simply added.
    if (step.x == 0 && step.z == 0) {
        const auto placement =
            mgr.CalcFocusPositionByHeight(target.Position.y + step.y, mgr.CameraEulerAngles(), mgr.GetLookAtPos(0));
        if (placement) {
            placement->ApplyTo(target);
            return;
        }
    }
    target.Position = target.Position + step;
}

float AngleBetween(Vector2 a, Vector2 b)
{
    const float lengths = a.Magnitude() * b.Magnitude();
    if (lengths < 1e-15f) {
        return 0;
    }
    // Rounding can push the quotient just past 1, where acos would give NaN. The angle has no sign
    // and runs from 0 to 180.
    const float cosine = std::clamp(Vector2::Dot(a, b) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

} // namespace Q7::ScriptCore::CameraHelper
