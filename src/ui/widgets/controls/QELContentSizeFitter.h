#pragma once

#include "core/Fwd.h"
#include "engine/ui/layout/ContentSizeFitter.h"

namespace QEL::UI {

/// A fitter that has its parent laid out at once whenever its own size changes. Main thread only.
class QELContentSizeFitter : public ContentSizeFitter
{
public:
    void OnRectChanged() override;
};

} // namespace QEL::UI
