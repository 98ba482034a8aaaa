/*
 * Wraps file operations so that an I/O failure is logged and answered with false, an empty text or
 * an empty list. Operations on a relative path first turn it into a full one through GetWritePath,
 * which gives an empty path when the phone names no shared folder. The others take their paths as
 * they are. The listings build on each other: GetAllFileName takes the files of the root and then
 * those of each folder that GetDirs finds.
 */
#include "sdk/device/GameFileUtilAndroid.h"

#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "sdk/device/DeviceServices.h"
#include "sdk/util/LogUtil.h"

namespace ZUB {
namespace {

/// Gives what the operation gives, or logs its failure and gives the default value.
template <class Operation>
auto Attempt(std::string_view failureFormat, Operation operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const IoError& error) {
        SdkError(failureFormat, error.what());
        // This is false for a bool and empty for a list or text. For an operation without a result
        // it is void(), so one template serves both kinds.
        return decltype(operation())();
    }
}

void Append(std::vector<std::string>& paths, const std::vector<std::string>& more)
{
    paths.insert(paths.end(), more.begin(), more.end());
}

} // namespace

std::string GameFileUtilAndroid::GetAndroidExternalStoragePath()
{
    std::string folder = DeviceServices::Current().ExternalStorageFolder();
    SdkLog("ExternalStoragePath is {0}", folder);
    return folder;
}

std::string GameFileUtilAndroid::GetWritePath(const std::string& relative)
{
    const std::string folder = GetAndroidExternalStoragePath();
    // Nothing is put between the two parts, so the slash has to come with the relative path:
    // "/storage" and "/a.txt" give "/storage/a.txt".
    return folder.empty() || relative.empty() ? "" : folder + relative;
}

bool GameFileUtilAndroid::FileExist(const std::string& relative)
{
    return File::Exists(GetWritePath(relative));
}

bool GameFileUtilAndroid::Save(ByteSpan content, const std::string& relative)
{
    const std::string path = GetWritePath(relative);
    // With no storage the path is empty and holds no slash, so CreateFolderByFile gives false and
    // nothing is written.
    return CreateFolderByFile(path) && Attempt("{0}", [&] {
               File::WriteBytes(path, content);
               return true;
           });
}

void GameFileUtilAndroid::AppendFile(const std::string& relative, const std::string& text)
{
    Attempt("FileUtil.AppendFile: {{{0}}}", [&] { File::AppendText(GetWritePath(relative), text + "\n"); });
}

bool GameFileUtilAndroid::FileRemove(const std::string& relative)
{
    return FileExist(relative) && Attempt("{0}", [&] { return File::Delete(GetWritePath(relative)); });
}

std::string GameFileUtilAndroid::ReadFile(const std::string& path)
{
    // A missing file, a failed read and an empty file all give "", so the caller cannot tell them
    // apart.
    return File::Exists(path) ? Attempt("FileUtil.ReadFile {{{0}}}", [&] { return File::ReadText(path); }) : "";
}

void GameFileUtilAndroid::WriteFile(const std::string& path, const std::string& text)
{
    // An empty path is what GetWritePath gives without storage.
    if (!path.empty()) {
        Attempt("{0}", [&] { File::WriteText(path, text + "\n"); });
    }
}

bool GameFileUtilAndroid::Rename(const std::string& from, const std::string& to)
{
    return File::Exists(from) && Attempt("{0}", [&] {
               File::Move(from, to);
               return true;
           });
}

bool GameFileUtilAndroid::CreateFolderByFile(const std::string& path)
{
    if (path.find('/') == std::string::npos) {
        SdkWarning("CreateFolderByFile faileDebug.Log not find '/'. filepath:{0}", path);
        return false;
    }
    return Attempt("{0}", [&] {
        Directory::Create(Path::GetDirectoryName(path));
        return true;
    });
}

void GameFileUtilAndroid::saveDirectory(const std::string& dir)
{
    SdkWarning("saveDirectory '/'. dirpath:{0}", dir);
    Attempt("{0}", [&] { Directory::Create(dir); });
}

std::vector<std::string> GameFileUtilAndroid::GetDirs(const std::string& dir)
{
    std::vector<std::string> folders;
    // A folder that cannot be listed gives an empty list, so the walk goes on with its siblings.
    // With a and b in dir and x in a, the order is a, a/x, b.
    for (const std::string& folder : Attempt("{0}", [&] { return Directory::GetDirectories(dir); })) {
        folders.push_back(folder);
        Append(folders, GetDirs(folder));
    }
    return folders;
}

std::vector<std::string> GameFileUtilAndroid::GetFileName(const std::string& dir)
{
    return Attempt("{0}", [&] { return Directory::GetFiles(dir); });
}

std::vector<std::string> GameFileUtilAndroid::GetAllFileName(const std::string& root)
{
    std::vector<std::string> files = GetFileName(root);
    for (const std::string& folder : GetDirs(root)) {
        Append(files, GetFileName(folder));
    }
    return files;
}

} // namespace ZUB
