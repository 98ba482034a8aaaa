/*
 * Puts a canvas into RenderScene's list and takes it out again, at the latest when it is
 * destroyed.
 */
#include "engine/render/CanvasDrawable.h"

#include "engine/render/RenderScene.h"

#include <utility>

namespace engine {

CanvasDrawable::~CanvasDrawable()
{
    UnregisterDrawable();
}

void CanvasDrawable::RegisterDrawable()
{
    // The flag is set before the call, so a repeat never reaches the scene.
    if (!std::exchange(m_Registered, true)) {
        RenderScene::I().Add(*this);
    }
}

void CanvasDrawable::UnregisterDrawable()
{
    if (std::exchange(m_Registered, false)) {
        RenderScene::I().Remove(*this);
    }
}

} // namespace engine
