#pragma once

#include "base/text/EnumNames.h"
#include "engine/Fwd.h"
#include "engine/platform/SystemLanguage.h"

#include <optional>
#include <string>

namespace engine {

enum class NetworkReachability
{
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
ENUM_NAMES(NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork)

/// The facts about the machine that stay the same while the game runs.
struct DeviceProfile
{
    std::string Name;
    std::string Model;
    std::string Manufacturer;
    std::string OperatingSystem;
    SystemLanguage Language = SystemLanguage::English;
    /// Two capital letters, or empty.
    std::string Country;

    std::string ProcessorType;
    int ProcessorCount = 0;
    int ProcessorMegahertz = 0;
    int MemoryMegabytes = 0;

    /// The renderer fills these in when it starts.
    std::string GraphicsName;
    std::string GraphicsApi = "OpenGLES3";
    std::string GraphicsVersion;
    int GraphicsMemoryMegabytes = 0;
};

/// The machine that the game runs on. For any thread.
class Device
{
public:
    /// Read from the system at first use. The host and tests may change it before other threads look at it.
    static DeviceProfile& Profile();

    /// 32 hexadecimal digits, made at random and kept in the persistent folder: they tell nothing about the machine.
    static std::string UniqueId();

    static int AvailableMemoryMegabytes();
    static int ProcessMemoryMegabytes();

    /// The first IPv4 address of an interface other than the loopback, or "".
    static std::string LocalAddress();

    /// A machine with any network interface up counts as on a local network, as the servers may run on loopback.
    static NetworkReachability Reachability();
    /// Reports a given state in place of the real one, until it is called without one.
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
};

} // namespace engine
