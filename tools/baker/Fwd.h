/*
 * Forward declarations that let headers name these types without including them.
 */
#pragma once

#include "engine/Fwd.h"

namespace baker {

using namespace engine;

class BakeContext;
class Catalog;
class Source;
struct AssetEntry;
struct AssetKind;

} // namespace baker
