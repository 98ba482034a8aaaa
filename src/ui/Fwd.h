#pragma once

#include "core/Fwd.h"

namespace QEL::UI {

class EventTriggerListener;
class QELLoopListView;
class QELLoopListViewItem;
class ScrollRectFilter;
class UIContainer;
class UIData;
class UIView;
class UIWnd;

} // namespace QEL::UI
