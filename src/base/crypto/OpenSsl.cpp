#include "base/crypto/OpenSsl.h"

#include <openssl/err.h>

#include <string>

namespace base::detail {

void Fail(const char* action)
{
    // Errors left in the thread's queue would confuse its next TLS call.
    ERR_clear_error();
    throw CryptoError(std::string("Could not ") + action + ".");
}

} // namespace base::detail
