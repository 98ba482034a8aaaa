/*
 * Polls the screen's orientation about five times a second and refreshes the safe area when a new
 * landscape side is seen.
 */
#include "script/screen/ScreenOrientationChecker.h"

#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/safearea/UISafeArea.h"

namespace Q7::ScriptCore {

void ScreenOrientationChecker::RegisterType()
{
    Reflect<ScreenOrientationChecker, Component>("ScreenOrientationChecker");
}

void ScreenOrientationChecker::Awake()
{
    _padding = GetNode()->GetComponent<UISafeArea>();
    _curOrientation = Screen::Orientation();
}

void ScreenOrientationChecker::Update()
{
    _time += Time::DeltaTime();
    if (_time > 0.2f) {
        Check();
        _time = 0;
    }
}

void ScreenOrientationChecker::Check()
{
    const ScreenOrientation orientation = Screen::Orientation();
    const bool landscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    // Portrait is ignored and not remembered, so going from left to portrait and back to left
    // refreshes nothing, while left, portrait, right does.
    if (!landscape || orientation == _curOrientation) {
        return;
    }
    _curOrientation = orientation;
    // The node may have no safe area; the side is remembered all the same.
    if (_padding) {
        _padding->Refresh();
    }
}

} // namespace Q7::ScriptCore
