#include "sdk/android/DesktopMediaPicker.h"

#include "engine/java/Java.h"

#include <mutex>
#include <optional>

namespace ZUB {
namespace {

constexpr const char* kAlbumClass = "com.k8z.k8zalbum.K8ZAlbum";
constexpr const char* kProfileClass = "com.k8z.zub.sdkfileserver.profile.K8ZProfileActivity";

struct Answer
{
    int Code = 2;
    std::string Message = "cancelled";
    std::optional<std::string> Picture;
};

struct Picker
{
    mutable std::mutex Mutex;
    JavaObject Listener;
    Answer Next;
    std::vector<std::string> Fetches;
    std::vector<DesktopMediaPicker::AlbumOpening> Openings;
};

Picker& State()
{
    static Picker picker;
    return picker;
}

void Fetch(const JavaObject& /*activity*/, const std::string& settings)
{
    const std::scoped_lock lock(State().Mutex);
    State().Fetches.push_back(settings);
    const JavaObject listener = State().Listener;
    const Answer answer = State().Next;
    Java::Post([listener, answer] {
        JavaObject holder;
        if (answer.Picture) {
            holder = JavaObject("com.k8z.zub.sdkfileserver.profile.ImageBuffer").Set("Buffer", *answer.Picture);
        }
        listener.Call("LocalImageCallBack", answer.Code, answer.Message, holder);
    });
}

void Open(bool compress, const std::string& objectName, const std::string& methodName)
{
    const std::scoped_lock lock(State().Mutex);
    State().Openings.push_back({compress, objectName, methodName});
}

} // namespace

DesktopMediaPicker& DesktopMediaPicker::Install()
{
    Java::RegisterClass(kHostActivityClass).Set("currentActivity", Java::CurrentActivity());
    Java::RegisterClass(kProfileClass)
        .Define("setProfileInterface",
                [](const JavaObject& listener) {
                    const std::scoped_lock lock(State().Mutex);
                    State().Listener = listener;
                })
        .Define("FetchProfile", &Fetch);
    Java::RegisterClass(kAlbumClass)
        .Define("OpenAlbum", [](const std::string& object, const std::string& method) { Open(true, object, method); })
        .Define("OpenAlbumWithoutCompress",
                [](const std::string& object, const std::string& method) { Open(false, object, method); });
    return I();
}

DesktopMediaPicker& DesktopMediaPicker::I()
{
    static DesktopMediaPicker picker;
    return picker;
}

void DesktopMediaPicker::SetNextPick(std::string picture, std::string message)
{
    const std::scoped_lock lock(State().Mutex);
    State().Next = {1, std::move(message), std::move(picture)};
}

void DesktopMediaPicker::SetNextCancel(std::string message)
{
    const std::scoped_lock lock(State().Mutex);
    State().Next = {2, std::move(message), std::nullopt};
}

void DesktopMediaPicker::SetNextFailure(int code, std::string message)
{
    const std::scoped_lock lock(State().Mutex);
    State().Next = {code, std::move(message), std::nullopt};
}

void DesktopMediaPicker::SetNextPickWithoutPicture()
{
    const std::scoped_lock lock(State().Mutex);
    State().Next = {1, "picked", std::nullopt};
}

std::vector<std::string> DesktopMediaPicker::Fetches() const
{
    const std::scoped_lock lock(State().Mutex);
    return State().Fetches;
}

std::vector<DesktopMediaPicker::AlbumOpening> DesktopMediaPicker::AlbumOpenings() const
{
    const std::scoped_lock lock(State().Mutex);
    return State().Openings;
}

void DesktopMediaPicker::Reset()
{
    const std::scoped_lock lock(State().Mutex);
    State().Listener = {};
    State().Next = {};
    State().Fetches.clear();
    State().Openings.clear();
}

} // namespace ZUB
