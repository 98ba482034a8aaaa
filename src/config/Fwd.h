#pragma once

#include "base/object/Ptr.h"

namespace base {
class ByteReader;
class ByteWriter;
} // namespace base

namespace Cfg {

using namespace base;

class ConstantSet;
class ICfg;
class Table;
class ValueRef;
struct SetType;
struct TableType;
struct ValueType;

/// The records that every table may use, as opposed to those of the schema.
inline namespace Inner {}

} // namespace Cfg
