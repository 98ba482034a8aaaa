/*
 * Gives callers the one shared set of report lists.
 */
#include "net/events/NetReports.h"

#include "base/object/Immortal.h"

namespace QEL {

NetReports& NetReports::I()
{
    return Immortal<NetReports>();
}

} // namespace QEL
