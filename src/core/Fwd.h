#pragma once

namespace base {}

namespace engine {
using namespace base;
}

namespace QEL {
using namespace engine;
}
