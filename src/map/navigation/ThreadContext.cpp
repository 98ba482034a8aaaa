/*
 * Defines both where PathAlgorithm is complete, as its unique_ptr needs.
 */
#include "map/navigation/ThreadContext.h"

#include "map/navigation/VisibleAStar.h"

namespace QEL::Map::Nav {

ThreadContext::ThreadContext() = default;
ThreadContext::~ThreadContext() = default;

} // namespace QEL::Map::Nav
