/*
 * Joins the shared prefix and a role into one name and gives it to the calling thread.
 */
#include "map/core/MapThreads.h"

#include <pthread.h>

#include <string>

namespace QEL::Map {

void NameMapThread(const char* role)
{
    // Linux allows sixteen bytes with the terminator and refuses a longer name, so it is cut
    // first; "map-" leaves eleven characters for the role.
    constexpr std::size_t kLongestName = 15;
    const std::string name = (std::string(kMapThreadPrefix) + role).substr(0, kLongestName);
    pthread_setname_np(pthread_self(), name.c_str());
}

} // namespace QEL::Map
