/*
 * Names the four directions in which a swipe can be reported.
 */
#pragma once

namespace QEL {

enum class SlideDirection
{
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

} // namespace QEL
