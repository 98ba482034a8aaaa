#pragma once

/// The audio events that code asks for by name.
namespace Q7::ScriptCore::AudioID {

inline constexpr const char* CloverPopup = "ui_building_select_popup";

} // namespace Q7::ScriptCore::AudioID
