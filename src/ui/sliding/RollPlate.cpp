/*
 * Turns a plate by dragging and shows the view of the slice on which it comes to rest. OnBeginDrag
 * stores the starting angle, OnDrag turns the plate by small differences, and OnEndDrag converts
 * the whole drag into a number of slices and lets ShowView snap the plate. Start has to measure
 * the views at full size before anything scales them, because later resizing begins from that
 * measurement.
 */
#include "ui/sliding/RollPlate.h"

#include "core/log/D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/PointerData.h"
#include "engine/ui/rect/RectTransform.h"

#include <cmath>

namespace QEL {

namespace {

constexpr float kFullTurn = 2 * kPi;

} // namespace

void RollPlate::RegisterType()
{
    Reflect<RollPlate, Component>("RollPlate")
        .Field("Buttons", &RollPlate::Buttons)
        .Field("Views", &RollPlate::views)
        .Field("Plate", &RollPlate::rollPlate)
        .Field("BtnHide", &RollPlate::BtnHide)
        .Field("Slices", &RollPlate::slices)
        .Field("SizeScale", &RollPlate::sizeScale)
        .Check([](const RollPlate& plate) { return plate.slices < 1 ? "a roll plate needs at least one slice" : ""; });
}

void RollPlate::Start()
{
    D::I().Assert(!views.empty(), "谁忘记拖控件了？");
    D::I().Assert(Buttons.size() >= views.size());
    if (views.empty()) {
        return;
    }
    mBigViewSize = views.front()->SizeDelta();
    mIsMeasured = true;
    ResizeViews(sizeScale);

    for (int i = 0; i < ViewCount() && i < std::ssize(Buttons); ++i) {
        Buttons[i]->OnClick.Add(this, [this, i] { ShowView(i); });
    }
    if (BtnHide) {
        BtnHide->OnClick.Add(this, &RollPlate::HideRollPlate);
    }
    ShowView(mCurrentRollIndex);
}

void RollPlate::OnEnable()
{
    // Before Start has run there is no measured size to scale. After a hide, this shrinks the
    // views again.
    if (mIsMeasured) {
        ResizeViews(sizeScale);
    }
}

void RollPlate::ShowView(int index)
{
    mCurrentRollIndex = index;
    // Index 1 is the plate's zero position: with 8 slices, index 3 gives 45 * 2 = 90 degrees. The
    // turn comes before SetSelected, which levels the icon; turning afterwards would tilt an icon
    // that sits on the plate.
    rollPlate->SetLocalEulerAngles({0, 0, 360.0f / static_cast<float>(slices) * static_cast<float>(index - 1)});
    // The old index is switched off before the new one is switched on, so showing the same index
    // twice leaves it visible.
    SetSelected(std::exchange(lastIndex, index), false);
    SetSelected(index, true);
}

void RollPlate::HideRollPlate()
{
    // The views get their full size back before the node goes inactive, as they may stay on screen
    // without the dial.
    ResizeViews(Vector2::One);
    GetNode()->SetActive(false);
}

void RollPlate::OnBeginDrag(PointerData& data)
{
    mBeginDegree = AngleOf(data);
    mLastDegree = mBeginDegree;
}

void RollPlate::OnDrag(PointerData& data)
{
    const float angle = AngleOf(data);
    // The old angle minus the new one makes an anticlockwise drag positive: from 0.5 to 0.4
    // radians is about 5.7 degrees. Where the angle jumps between pi and -pi, the extra full turn
    // does not alter the rotation.
    const float degrees = (std::exchange(mLastDegree, angle) - angle) * kRadToDeg;
    rollPlate->SetLocalRotation(rollPlate->LocalRotation() * Quaternion::Euler({0, 0, degrees}));
}

void RollPlate::OnEndDrag(PointerData& data)
{
    // The added turn keeps the count of steps positive.
    const float turns = (mBeginDegree - AngleOf(data) + kFullTurn) / kFullTurn;
    // With 8 slices, a quarter turn anticlockwise gives 1.25 turns or 10 steps, so index 1 becomes
    // 11 % 8 = 3. The remainder drops the added turn.
    mCurrentRollIndex = (mCurrentRollIndex + RoundToInt(turns * static_cast<float>(slices))) % slices;
    // A slice without a view keeps the present view and the plate's dragged angle, but its index
    // is kept as the start for the next drag.
    if (mCurrentRollIndex < ViewCount()) {
        ShowView(mCurrentRollIndex);
    }
}

float RollPlate::AngleOf(const PointerData& data) const
{
    const Vector3 centre = GetNode()->Position();
    // Without a camera the node's position is taken as screen coordinates already.
    const Ref<Camera>& camera = data.PressCamera();
    const Vector2 arm = data.Position - (camera ? camera->WorldToScreenPoint(centre) : centre).XY();
    // With x as the first argument, zero lies straight up and an arm to the right gives pi / 2.
    return std::atan2(arm.x, arm.y);
}

void RollPlate::SetSelected(int index, bool isSelected)
{
    const bool exists = index >= 0 && index < ViewCount() && index < std::ssize(Buttons);
    D::I().Assert(exists);
    if (!exists) {
        return;
    }
    const Node& button = *Buttons[index]->GetNode();
    if (const Ref<Node> text = button.Find("Text")) {
        text->SetActive(isSelected);
    }
    if (isSelected) {
        Buttons[index]->Select();
        if (const Ref<Node> icon = button.Find("Icon")) {
            icon->SetRotation(Quaternion::Identity);
        }
    }
    views[index]->GetNode()->SetActive(isSelected);
}

void RollPlate::ResizeViews(Vector2 scale)
{
    for (const Ref<RectTransform>& view : views) {
        // Scaling from the measured size, not the present one, keeps repeated calls from shrinking
        // the views further.
        view->SetSizeDelta(Vector2::Scale(mBigViewSize, scale));
    }
}

} // namespace QEL
