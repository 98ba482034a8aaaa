/*
 * Draws the fishing game's limits as debug lines. Start works out four ground corners from the
 * camera's position, its initial direction and the configured range; Update then joins them in red
 * and puts two blue spheres around the shark, if there is one. FishingGameCameraModule must have
 * found its camera before Start, or the corners are laid out from the world's origin.
 */
#include "game/fishing/FishingGameGizmos.h"

#include "base/math/Quaternion.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Node.h"
#include "game/fishing/FishingGameCameraModule.h"
#include "game/fishing/FishingGameConfig.h"
#include "game/fishing/FishingGameEntityModule.h"
#include "game/fishing/FishingShark.h"

#include <cmath>
#include <numbers>

namespace Q7::ScriptGame::FishingGame {

void FishingGameGizmos::RegisterType()
{
    Reflect<FishingGameGizmos, Component>("FishingGameGizmos");
}

void FishingGameGizmos::Start()
{
    SetCorners(FishingGameCameraModule::I().CameraPos(), FishingGameCameraModule::I().InitForward,
               QEL::SingletonConfig<FishingGameConfig>::OrDefaults().RangeBound);
}

void FishingGameGizmos::Update()
{
    if (!engine::DebugDraw::Enabled()) {
        return;
    }
    const Vector3 corners[] = {m_TopLeft, m_TopRight, m_BottomRight, m_BottomLeft};
    for (size_t i = 0; i < std::size(corners); ++i) {
        // The remainder takes the last corner back to the first, which closes the outline.
        engine::DebugDraw::Line(corners[i], corners[(i + 1) % std::size(corners)], Color::Red);
    }
    const Ptr<RFishingEntityShark>& shark = FishingGameEntityModule::I().RShark;
    const Ref<Node> sharkNode = shark ? shark->SharkNode() : nullptr;
    if (sharkNode) {
        const ThrowSpearConfig& spear = QEL::SingletonConfig<FishingGameConfig>::OrDefaults().ThrowSpearCfg;
        engine::DebugDraw::WireSphere(sharkNode->Position(), spear.MissInnerRadius, Color::Blue);
        engine::DebugDraw::WireSphere(sharkNode->Position(), spear.MissOuterRadius, Color::Blue);
    }
}

void FishingGameGizmos::SetCorners(Vector3 camera, Vector3 forward, const MovementRange& range)
{
    const Vector3 center{camera.x, 0, camera.z};
    // Flattening the direction keeps a camera that looks down from pulling the corners off the
    // ground.
    const Vector3 ahead = Vector3::ProjectOnPlane(forward, Vector3::Up);
    const Vector3 left = (Quaternion::Euler(0, range.AngleWithCam, 0) * ahead).Normalized();
    const Vector3 right = (Quaternion::Euler(0, -range.AngleWithCam, 0) * ahead).Normalized();
    // The sector's edges reach the near and far distances straight ahead of the camera.
    const float k = 1 / std::cos(range.AngleWithCam * std::numbers::pi_v<float> / 180);
    // With an angle of 60, k is 2: a far distance of 50 puts the corner 100 along the edge, which
    // is 50 straight ahead. The angle must stay below 90, where the cosine reaches zero.
    m_TopLeft = center + left * (range.MaxDistToCam * k);
    m_TopRight = center + right * (range.MaxDistToCam * k);
    m_BottomRight = center + right * (range.MinDistToCam * k);
    m_BottomLeft = center + left * (range.MinDistToCam * k);
}

} // namespace Q7::ScriptGame::FishingGame
