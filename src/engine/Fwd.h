/*
 * Lets headers name these types without their definitions. Task's default argument stands here and
 * may not be repeated at its definition.
 */
#pragma once

#include "base/object/Ref.h"

namespace engine {

using namespace base;

class Component;
class Node;
class Scene;

template <class T = void>
class Task;

} // namespace engine
