#pragma once

namespace QEL::UI {

/// The share of the screen's height that the on-screen keyboard covers, as the phone's window tells it.
/// Throws JavaException where the activity has no player view.
float GetKeyboardHeightRatio();

} // namespace QEL::UI
