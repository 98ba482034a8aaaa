// The mail server's answers come from outside, and the mail cache's files are read back from the disk. Whatever their
// bytes, each reader gives a result without throwing, and a cache file that reads is written and read back the same.

#include "FuzzChecks.h"
#include "base/bytes/Bytes.h"
#include "base/object/Object.h"
#include "sdk/mail/MailAnswers.h"
#include "sdk/mail/MailCacheManager.h"
#include "sdk/mail/MailData.h"

namespace {

using namespace ZUB;
using fuzz::Require;

void ReadAnswers(const std::string& text)
{
    for (const SDKCore::Method method : {SDKCore::Method::Get, SDKCore::Method::Put}) {
        const Json answer = MailAnswers::AnswerOf(method, text);
        Require(answer.IsObject() || answer.IsNull());
        if (const auto briefs = MailAnswers::BriefsOf(answer)) {
            for (const Ptr<MailData>& mail : *briefs) {
                Require(mail->Base && mail->Base->Head);
                Require(MailData::FromJson(mail->ToJson()) != nullptr);
            }
        }
        MailAnswers::StatusOf(answer);
        MailAnswers::PollOf(answer);
        MailGroupList list(answer);
        for (const Json& item : answer.Get("info").Items()) {
            MailData mail(item);
            const int32_t before = mail.Base->Flags;
            mail.Base->SetFlag(7);
            Require((mail.Base->Flags & 7) == 7 && ((before & 15) & ~mail.Base->Flags) == 0);
        }
    }
}

void ReadFiles(const std::string& text)
{
    if (const auto ids = MailCacheManager::ParseMailIDList(text)) {
        Require(MailCacheManager::ParseMailIDList(MailCacheManager::MailIDListText(*ids)) == ids);
    }
    if (const auto boxes = MailCacheManager::ParseBoxMap(text)) {
        const auto again = MailCacheManager::ParseBoxMap(MailCacheManager::BoxMapText(boxes->Boxes, boxes->Moves));
        Require(again && *again == *boxes);
    }
    if (const Ptr<MailData> mail = MailCacheManager::ParseMail(text)) {
        const Ptr<MailData> again = MailCacheManager::ParseMail(MailCacheManager::MailText(*mail));
        Require(again && again->ToJson() == mail->ToJson());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = base::ToText(base::ByteSpan(data, size));
    ReadAnswers(text);
    ReadFiles(text);
    base::FreeReleasedObjects();
    return 0;
}
