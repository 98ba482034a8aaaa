/*
 * Lets the base class apply the safe area, then shifts a second, optional rectangle by what was
 * left free on the right.
 */
#include "ui/safearea/UISafeAreaChooseHorde.h"

#include "engine/host/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/rect/RectTransform.h"

namespace QEL {

void UISafeAreaChooseHorde::RegisterType()
{
    Reflect<UISafeAreaChooseHorde, UISafeArea>("UISafeAreaChooseHorde")
        .Field("RectTest", &UISafeAreaChooseHorde::rectTest);
}

Rect UISafeAreaChooseHorde::ApplySafeArea(Rect area)
{
    const Rect applied = UISafeArea::ApplySafeArea(area);
    if (rectTest) {
        // Uses the applied area, which includes mirroring, not the argument: 2000 - 1900 moves it
        // by 100.
        rectTest->SetAnchoredPosition({Screen::Size().x - applied.XMax(), 0});
    }
    return applied;
}

} // namespace QEL
