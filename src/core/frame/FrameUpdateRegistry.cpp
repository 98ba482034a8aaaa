/*
 * Runs the handler lists each frame, resyncing a list before its handlers run.
 */
#include "core/frame/FrameUpdateRegistry.h"

namespace QEL {

void FrameUpdateRegistry::Update(float dt)
{
    m_Update.Resync();
    m_PerSecond.Resync();
    m_Update.Run(dt);

    m_SinceLastSecond += dt;
    if (m_SinceLastSecond >= 1) {
        // One frame of 2.5 seconds gives a single round with 2.5, not two.
        m_PerSecond.Run(std::exchange(m_SinceLastSecond, 0.0f));
    }
}

void FrameUpdateRegistry::LateUpdate(float dt)
{
    m_LateUpdate.Resync();
    m_LateUpdate.Run(dt);
}

} // namespace QEL
