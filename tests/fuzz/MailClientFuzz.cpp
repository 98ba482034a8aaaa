// The game's mail client keeps its own files in the profile (the mail screen's setting, a file of heads per box, a
// file per mail body) and reads the mail server's entries and bodies into its views. Whatever their bytes, each file
// reader gives a result or none, and a file that reads is written and read back the same; an entry gives its views
// or refuses as their contracts say, whether it comes as the server's JSON or as the SDK's record of it.

#include "FuzzChecks.h"
#include "base/bytes/Bytes.h"
#include "base/json/Json.h"
#include "base/object/Object.h"
#include "base/text/FormatError.h"
#include "script/mail/LMailHelper.h"
#include "script/mail/LMailStruct.h"
#include "sdk/mail/MailData.h"

namespace {

using namespace ZUB::SDK::Mail;
using base::Json;
using fuzz::Require;

/// What a module writes but the value that it was read from.
Json FieldsOf(const MailModule& module)
{
    Json fields = module.Serialize();
    fields.Remove("baseData");
    return fields;
}

void ReadFiles(const std::string& text)
{
    if (const std::optional<MailSetting> setting = LMailHelper::ParseSetting(text)) {
        const std::string written = LMailHelper::SettingText(*setting);
        const std::optional<MailSetting> again = LMailHelper::ParseSetting(written);
        Require(again && LMailHelper::SettingText(*again) == written);
    }
    if (const std::optional<MailBoxData> box = LMailHelper::ParseMailBox(text)) {
        const std::string written = LMailHelper::MailBoxText(*box);
        const std::optional<MailBoxData> again = LMailHelper::ParseMailBox(written);
        Require(again && LMailHelper::MailBoxText(*again) == written);
    }
    // A body that does not read is refused by `FormatError`, as loading a mail's file expects. Each module writes the
    // value that it was read from beside its fields, so a body read back holds its modules' fields again.
    try {
        const MailModules body = LMailHelper::FromBytes(text);
        const MailModules again = LMailHelper::FromBytes(LMailHelper::ToBytes(body));
        Require(again.items.size() == body.items.size());
        for (size_t i = 0; i < body.items.size(); ++i) {
            Require(FieldsOf(again.items[i]) == FieldsOf(body.items[i]));
        }
    } catch (const base::FormatError&) {
    }
}

void ReadViews(const ZUBMailStruct& entry)
{
    if (!entry.mailBase || !entry.mailBase->head) {
        return;
    }
    try {
        const MailData mail(entry);
        (void)mail.title().Serialize();
        if (mail.content()) {
            (void)mail.content()->Serialize();
        }
    } catch (const base::FormatError&) {
        // A body that is no mail's content.
    }
}

void ReadEntry(const std::string& text)
{
    MailHead head;
    head.DeSerialize(text);
    MailTitle title;
    title.DeSerialize(text);
    MailAddr address;
    address.DeSerialize(text);

    const std::optional<Json> json = Json::TryParse(text);
    if (!json) {
        return;
    }
    ReadViews(ZUBMailStruct(*json));
    // The same object as the SDK's brief answer and its cache's file give the client its mails.
    ReadViews(ZUBMailStruct(base::New<ZUB::MailData>(*json)));
    ReadViews(ZUBMailStruct(ZUB::MailData::FromJson(*json)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = base::ToText(base::ByteSpan(data, size));
    ReadFiles(text);
    ReadEntry(text);
    base::FreeReleasedObjects();
    return 0;
}
