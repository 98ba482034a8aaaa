#include "map/view/CameraView.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace QEL::Map {

void CameraView::RegisterType()
{
    Reflect<CameraView, Component>("CameraView");
}

void CameraView::Start()
{
    mCamera = GetNode()->GetComponent<Camera>();
    mOriPos = GetNode()->Position();
    mOriAng = GetNode()->EulerAngles();
    UpdateCorners();
}

void CameraView::Update()
{
    // The start pose is kept, so a camera that has moved away recomputes every frame.
    if (GetNode()->Position() == mOriPos && GetNode()->EulerAngles() == mOriAng) {
        return;
    }
    UpdateCorners();
}

void CameraView::UpdateCorners()
{
    if (mCamera) {
        CameraTools::GetPlaneCorners(Vector3::Up, Vector3::Zero, *mCamera, mCorners);
    }
}

} // namespace QEL::Map
