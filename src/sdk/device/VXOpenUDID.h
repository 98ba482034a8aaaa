#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <functional>
#include <string>

namespace ZUB {

enum class UdidStatus
{
    Undo,
    Doing,
    Finish,
};

/// The device id, or UDID, on which anonymous accounts hang. It is built once, as "android id@advertising id" or
/// "android id$GUID", and kept in the preferences. Preferences that have lost it (their file and its copy both gone or
/// damaged) do not make a new one while the user table remembers an anonymous log-in whose account is this id and the
/// game's suffix: the id is taken from there and kept again. Main thread.
class VXOpenUDID
{
public:
    /// Gathers the parts. `callback` runs once, within three seconds, and tells whether there is an advertising id.
    static void Init(bool judgetADID, bool useAndroidID, const Action<bool>& callback);
    static UdidStatus Status();
    /// Puts the state back to that of a new process. What is stored stays.
    static void Reset();

    static std::string GetUDID();
    /// What the game appends to the device id to make the account of its anonymous log-in, read when the id is lost.
    static void SetAccountSuffix(std::function<std::string()> suffix);
    /// While on, `GetUDID` throws in place of building an id before `Init` has finished.
    static void SetUdidExceptionEnable(bool enable);

    /// The advertising id that goes into the UDID, or "".
    static std::string GetADID();
    /// The advertising id as the device first told it, or "".
    static std::string GetGAID();
    // These are made and stored at first use.
    static std::string GetAndroidID();
    static std::string GetGUID();
    static std::string GetDeviceUniqueIdentifier();

    static std::string ReadUDID();
    static void SaveUDID(const std::string& udid);
    /// Where the copy in the shared storage lies; empty if there is no such storage.
    static std::string GetUDidPath();
};

} // namespace ZUB
