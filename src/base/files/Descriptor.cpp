/*
 * Closes the held descriptor at its end; a moved-from object holds -1 and closes nothing.
 */
#include "base/files/Descriptor.h"

#include <unistd.h>

namespace base {

Descriptor::~Descriptor()
{
    if (m_Number >= 0) {
        close(m_Number);
    }
}

} // namespace base
