#pragma once

#include "support/engine/BakedContent.h"

namespace test {

/// The real content of the engine and the map, baked with the map's own kinds (its files and its models) and opened,
/// for a test that draws the map with the content's models in place of stand-ins. Throws the baker's errors.
class BakedMapContent
{
public:
    BakedMapContent();

    BakedContent Content;
};

} // namespace test
