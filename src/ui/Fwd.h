/*
 * Forward declarations, with which headers can name these classes without including their
 * definitions.
 */
#pragma once

#include "core/Fwd.h"

namespace QEL {

class EventTriggerListener;
class ScrollRectFilter;

} // namespace QEL

namespace QEL::UI {

class QELLoopListView;
class QELLoopListViewItem;
class UIContainer;
class UIData;
class UIView;
class UIWnd;

} // namespace QEL::UI
