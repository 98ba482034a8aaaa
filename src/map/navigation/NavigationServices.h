#pragma once

namespace QEL::Map {

/// Gives the map engine its obstacle managers and tells the navigation which map is current.
void InstallNavigationServices();

} // namespace QEL::Map
