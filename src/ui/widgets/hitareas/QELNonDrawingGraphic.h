#pragma once

#include "ui/widgets/hitareas/Empty4Raycast.h"

namespace QEL::UI {

/// An invisible touch area that never even asks for a rebuild.
class QELNonDrawingGraphic : public Empty4Raycast
{
public:
    void SetVerticesDirty() override {}
    void SetMaterialDirty() override {}
};

} // namespace QEL::UI
