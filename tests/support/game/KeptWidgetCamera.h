#pragma once

#include "game/kit/widget/WidgetCamera.h"
#include "support/base/KeptState.h"

namespace test {

/// A test that installs a camera of its own for the widgets gets the one from before back as it ends: its camera
/// answers from the test, which is gone then. Included by each test file that installs one.
[[maybe_unused]] inline const bool kWidgetCameraKept = KeepForEachTest([] {
    return [before = Q7::ScriptGame::WidgetCamera::Current()] { Q7::ScriptGame::WidgetCamera::Install(before); };
});

} // namespace test
