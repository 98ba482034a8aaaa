#pragma once

#include "sdk/Fwd.h"

#include <string>
#include <utility>
#include <vector>

namespace ZUB {

/// The phone's album and profile picture pickers on a desktop, behind the Java bridge, in the classes that the file
/// service calls. The profile picker answers on the Java side's thread with what a test has asked for; the album
/// only notes that it was opened, since it hands its picture to the game by a way of the phone's own. For any
/// thread.
class DesktopMediaPicker
{
public:
    /// The class whose static "currentActivity" is the game's activity on a desktop.
    static constexpr const char* kHostActivityClass = "com.k8zzub.desktop.GameActivity";

    /// Registers the classes. Later calls give the same stand-in.
    static DesktopMediaPicker& Install();
    static DesktopMediaPicker& I();

    /// The next profile fetch hands over this picture (code 1), cancels (2), or fails with another code.
    void SetNextPick(std::string picture, std::string message = "picked");
    void SetNextCancel(std::string message = "cancelled");
    void SetNextFailure(int code, std::string message);
    /// Without a picture the profile picker answers code 1 with no "Buffer".
    void SetNextPickWithoutPicture();

    /// The settings of the profile fetches, as JSON, oldest first.
    std::vector<std::string> Fetches() const;
    /// The album's openings: whether it compresses, and the object and method that the picture is for.
    struct AlbumOpening
    {
        bool Compress = true;
        std::string ObjectName;
        std::string MethodName;
    };
    std::vector<AlbumOpening> AlbumOpenings() const;

    void Reset();
};

} // namespace ZUB
