// The file service's answers to uploads, the avatar routes' answers, the avatar cache files that are read back from
// the disk and the translation service's answers come from outside. Whatever their bytes, each reader gives a result
// without throwing anything but its own failure, and an avatar that reads is written and read back the same.

#include "FuzzChecks.h"
#include "base/bytes/Bytes.h"
#include "base/json/Json.h"
#include "base/text/FormatError.h"
#include "online/files/FileServerUtility.h"
#include "sdk/files/Avatars.h"
#include "sdk/translate/TranslationAnswers.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

namespace {

using namespace ZUB;
using fuzz::Require;

void ReadUploadAnswers(const std::string& text)
{
    if (const std::optional<std::string> url = QEL::FileServerUtility::UploadedUrl(text)) {
        Require(!url->empty());
    }
    const Json answer = CommonUtil::String2dict(text);
    for (const char* key : {"result", ""}) {
        if (const std::optional<Avatars> avatars = Avatars::CreateFromDict(answer, key)) {
            for (const int region : {0, 1}) {
                avatars->GetAvatar(region);
            }
        }
    }
}

void ReadAvatarFile(const std::string& text)
{
    const std::optional<Json> json = Json::TryParse(text);
    if (!json) {
        return;
    }
    try {
        const Avatar avatar = Avatar::FromJson(*json);
        Require(Avatar::FromJson(Json::Parse(avatar.ToJson().Dump())) == avatar);
    } catch (const FormatError&) {
        // An unreadable cache file, which the cache removes.
    }
}

void ReadTranslations(const std::string& text)
{
    TranslationResponseItem item;
    TranslationAnswers::ReadFirst(text, item);
    Require(item.suceeded || item.destinationText == TranslationManager::kTranslationError);
    SDKTranslate::Response response;
    try {
        TranslationAnswers::ReadAll(text, response);
        Require(response.success == !response.result.empty() || !response.errorMessage.empty());
    } catch (const FormatError&) {
        Require(!response.success);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = base::ToText(base::ByteSpan(data, size));
    ReadUploadAnswers(text);
    ReadAvatarFile(text);
    ReadTranslations(text);
    return 0;
}
