#include "game/city/menu/CloverPresenter.h"

#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "core/audio/GameAudio.h"
#include "core/quality/GameQuality.h"
#include "core/resource/DisplayKeyExtension.h"
#include "core/resource/ResourceMgr.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Wait.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerHit.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/menu/EntityCloverContainerView.h"
#include "game/city/operate/CityEntityOperateMgr.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/AudioID.h"
#include "ui/input/InputMgr.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::City {
namespace {

/// Seconds of real time for which a ring waits for itself and the camera to come to rest.
constexpr double kMostWaitForRest = 3;
/// How far inside a button's edges its reach is tried, in its own units: a tap on the very rim may miss any button.
constexpr float kEdgeInset = 4;

} // namespace

CloverPresenter::CloverPresenter(ICloverView* view) : m_View(view)
{
    if (m_View) {
        m_ClickDis = m_View->OnClickIndex().Subscribe(this, [this](int index) { OnClickByIndex(index); });
    }
}

void CloverPresenter::OnOpen(const Ptr<IUnifyWidgetPara>& para)
{
    QEL::GameAudio::PlayEvent(ScriptCore::AudioID::CloverPopup);
    m_Para = para.As<Para>();
    FreshIcon();
    Focus();
    KeepReachable(++m_Openings);
}

// The widgets are placed, and scaled to the camera, in the late update after the opening. The ring then grows to its
// size, and a camera that still moves (a glide, the end of a zoom, the last frame of a drag) carries it along, so where
// it stands is judged once both have come to rest, or after a while all the same. A finger that lands meanwhile moves
// the camera on purpose, and the ring stays where the player takes it.
Task<> CloverPresenter::KeepReachable(int opening)
{
    co_await engine::DelayFrames(2);
    const ScriptCore::CameraMgr& camera = ScriptCore::CameraMgr::I();
    const double giveUp = engine::Time::RealTime() + kMostWaitForRest;
    ScriptCore::CameraModifyInfo seen = camera.GetCameraInfo();
    bool isMoving = false;
    do {
        co_await engine::NextFrame();
        if (opening != m_Openings || !m_Para || !m_View || QEL::InputMgr::I().TouchCount() > 0) {
            co_return;
        }
        const ScriptCore::CameraModifyInfo now = camera.GetCameraInfo();
        isMoving = now.Position != seen.Position || now.Rotation != seen.Rotation || now.Fov != seen.Fov;
        seen = now;
    } while ((isMoving || m_View->IsOpening()) && engine::Time::RealTime() < giveUp);
    if (!IsReachable()) {
        FocusOnTarget();
    }
}

void CloverPresenter::JudgeAgain()
{
    if (m_Para && m_View) {
        KeepReachable(++m_Openings);
    }
}

void CloverPresenter::RefreshOperates(const CloverOperates& operates)
{
    if (m_Para) {
        m_Para->Operates = operates;
        FreshIcon();
    }
}

void CloverPresenter::FreshIcon()
{
    if (!m_Para || !m_View) {
        return;
    }
    XCfg::BuildingButtons::Container& rows = XCfg::BuildingButtons::I();
    for (int index = 0; index < static_cast<int>(m_Para->Operates.size()); ++index) {
        const CloverOperate& operate = m_Para->Operates.at(index);
        if (!rows.Contains(operate.CfgID)) {
            continue;
        }
        const std::string path =
            QEL::ToDisplayKeyAssetPath(rows.Get(operate.CfgID)->DisplayKey, QEL::DisplayKeyType::Icon);
        const bool grey = !operate.Enable;
        QEL::ResourceMgr::LoadSprite(path, {this, [this, index, grey](const Ptr<engine::Sprite>& sprite) {
                                                if (m_View) {
                                                    m_View->SetIconByIndex(index, sprite, grey);
                                                }
                                            }});
    }
}

void CloverPresenter::Focus() const
{
    if (m_Para && IsOffScreen()) {
        FocusOnTarget();
    }
}

void CloverPresenter::FocusOnTarget() const
{
    const Ptr<RCityEntity> entity = CityEntityMgr::I().OneRCityEntity(m_Para->TargetId);
    if (!entity || !entity->Actor) {
        return;
    }
    ScriptCore::CameraMgr& camera = ScriptCore::CameraMgr::I();
    if (!camera.IsCameraValid()) {
        // Off the city, as over the fishing game or while a reconnect loads the city again, there is no scene to move
        // the camera over; a ghost's or a selected building's ring opens where it stands.
        return;
    }
    camera.SwitchStartFocusOnByPos(entity->Actor->position(), ScriptCore::CameraMgr::kDefault);
    camera.OnFinishedSwitch(ScriptCore::CameraModeType::CityMap);
}

bool CloverPresenter::IsOffScreen() const
{
    const Ref<engine::Camera> camera = QEL::UI::WndMgr::UICamera();
    if (!m_View || !camera) {
        return false;
    }
    const auto width = static_cast<float>(QEL::GameQuality::ScreenWidth());
    const auto height = static_cast<float>(QEL::GameQuality::ScreenHeight());
    float left = width;
    float right = 0;
    float top = 0;
    float bottom = height;
    for (int index = 0; m_Para && index < static_cast<int>(m_Para->Operates.size()); ++index) {
        const Ref<engine::RectTransform> rect = m_View->GetButtonsRect(index);
        if (!rect) {
            continue;
        }
        const Vector3 centre = camera->WorldToScreenPoint(rect->GetNode()->Position());
        const Vector2 half = rect->Size() * 0.5f;
        left = std::min(left, centre.x - half.x);
        right = std::max(right, centre.x + half.x);
        top = std::max(top, centre.y + half.y);
        bottom = std::min(bottom, centre.y - half.y);
    }
    return left < 0 || top > height || right > width || bottom < 0;
}

bool CloverPresenter::IsReachable() const
{
    const Ref<engine::EventSystem> events = engine::EventSystem::Current();
    if (!m_View || !m_Para || !events) {
        return true;
    }
    const Rect screen(0, 0, static_cast<float>(QEL::GameQuality::ScreenWidth()),
                      static_cast<float>(QEL::GameQuality::ScreenHeight()));
    for (int index = 0; index < static_cast<int>(m_Para->Operates.size()); ++index) {
        const Ref<engine::RectTransform> slot = m_View->GetButtonsRect(index);
        const Ref<Node> button = slot ? slot->GetNode()->Find("Btn") : Ref<Node>();
        const engine::RectTransform* rect = button ? engine::RectTransform::Of(*button) : nullptr;
        if (!rect) {
            continue;
        }
        const engine::Canvas* canvas = engine::Canvas::Above(*button);
        const Ref<engine::Camera> camera = canvas ? canvas->EventCamera() : QEL::UI::WndMgr::UICamera();
        for (const Vector3& corner : rect->WorldCorners()) {
            if (!screen.Contains((camera ? camera->WorldToScreenPoint(corner) : corner).XY())) {
                return false;
            }
        }
        // The whole button, not its middle alone: a ring that a flick carried along could stand a third under a
        // panel of the HUD with its middle still free, and a tap on that third reached the panel.
        const Rect local = rect->LocalRect();
        const Vector2 inset(std::min(kEdgeInset, local.width / 2), std::min(kEdgeInset, local.height / 2));
        const float left = local.XMin() + inset.x;
        const float right = local.XMax() - inset.x;
        const float bottom = local.YMin() + inset.y;
        const float top = local.YMax() - inset.y;
        for (const Vector2 point :
             {local.Center(), Vector2(left, bottom), Vector2(left, top), Vector2(right, bottom), Vector2(right, top),
              Vector2(local.Center().x, bottom), Vector2(local.Center().x, top), Vector2(left, local.Center().y),
              Vector2(right, local.Center().y)}) {
            const Vector3 world = button->TransformPoint(Vector3(point));
            const std::vector<engine::PointerHit> hits =
                events->RaycastAll((camera ? camera->WorldToScreenPoint(world) : world).XY());
            bool isHit = false;
            for (Ref<Node> hit = hits.empty() ? Ref<Node>() : hits.front().Target; hit && !isHit; hit = hit->Parent()) {
                isHit = hit == button;
            }
            if (!isHit) {
                return false;
            }
        }
    }
    return true;
}

void CloverPresenter::OnClickByIndex(int index)
{
    if (!m_Para || index < 0 || index >= static_cast<int>(m_Para->Operates.size())) {
        return;
    }
    const CloverOperate operate = m_Para->Operates.at(index);
    if (!operate.Enable) {
        return;
    }
    const Ptr<RCityEntity> entity = CityEntityMgr::I().OneRCityEntity(m_Para->TargetId);
    if (!entity) {
        return;
    }
    CityEntityOperateMgr::I().Create(entity, operate.EnitytOperate);
    if (operate.AutoClose) {
        CityEntityInteractMgr::I().TryUnSelectEntity();
    }
}

void CloverPresenter::DeInit()
{
    m_ClickDis.Dispose();
    m_View = nullptr;
    m_Para = nullptr;
    UnifyWidget::DeInit();
}

} // namespace Q7::ScriptGame::City
