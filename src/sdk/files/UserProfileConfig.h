#pragma once

#include "base/json/Json.h"
#include "sdk/files/SDKFileServer.h"

#include <optional>
#include <string>
#include <vector>

namespace ZUB {

/// How the picker crops and shrinks the picture.
struct ProfileFileTailor
{
    std::string Type = "circle";
    int Width = 128;
    int Quality = 80;
    int Size = 51200;
};

/// The picker's settings, which it receives as JSON.
struct ProfileFileConfig
{
    SDKFileServer::CompressType CompressType = SDKFileServer::CompressType::Compress;
    /// NoUpload keeps the picture on the device.
    SDKFileServer::FileUploadType UploadType = SDKFileServer::FileUploadType::Upload;
    std::optional<std::string> Authorities;
    /// Also the type under which the picture is uploaded.
    std::string Mime = "image/jpeg";
    std::optional<ProfileFileTailor> Tailor;

    /// Members by their field names, the enumerations as numbers.
    Json ToJson() const;
};

/// One request for a profile picture.
struct UserProfileConfig
{
    SDKFileServer::FileCheckType CheckType = SDKFileServer::FileCheckType::NoCheck;
    std::string DirPrefix;
    /// The Java class whose static "currentActivity" is the activity that the picker opens over. Required.
    std::string AndroidMainActivityFullName;
    /// Required.
    std::optional<ProfileFileConfig> FileConfig;
    std::vector<SDKFileServer::FileCheckProvider> CheckProviderList;
    /// With one, the picture goes into this folder rather than being the profile photo.
    std::string CustomDir;
};

} // namespace ZUB
