/*
 * Gives callers a reference to the one Product that Immortal holds.
 */
#include "engine/platform/Product.h"

#include "base/object/Immortal.h"

namespace engine {

Product& Product::Current()
{
    return Immortal<Product>();
}

} // namespace engine
