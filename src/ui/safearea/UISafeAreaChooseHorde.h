#pragma once

#include "ui/safearea/UISafeArea.h"

namespace QEL {

/// A safe area that also moves another rectangle to the right, by the inset on that side.
class UISafeAreaChooseHorde final : public UISafeArea
{
public:
    static void RegisterType();

    Ref<RectTransform> rectTest;

protected:
    Rect ApplySafeArea(Rect area) override;
};

} // namespace QEL
