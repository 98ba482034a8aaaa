#include "engine/platform/Product.h"

namespace engine {

Product& Product::Current()
{
    static Product& product = *new Product;
    return product;
}

} // namespace engine
