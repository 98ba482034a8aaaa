// JSON comes in every answer of the services, in the settings and in the files of the profile and the sandbox; XML in
// the user table and the server's key. Whatever the bytes, each parser gives a document or a `FormatError`, and a
// document that is written and read again is the same document, written the same way.
//
// The first byte picks the parser.

#include "FuzzChecks.h"
#include "base/json/Json.h"
#include "base/text/FormatError.h"
#include "base/xml/XmlElement.h"

namespace {

using fuzz::Require;

void ReadJson(std::string_view text)
{
    const std::optional<base::Json> json = base::Json::TryParse(text);
    if (!json) {
        return;
    }
    const std::string written = json->Dump();
    const base::Json again = base::Json::Parse(written);
    Require(again == *json);
    Require(again.Dump() == written);
    Require(base::Json::Parse(json->DumpIndented()) == *json);
}

void ReadXml(std::string_view text)
{
    const std::optional<base::XmlElement> root = base::XmlElement::TryParse(text);
    if (!root) {
        return;
    }
    const std::string written = root->ToDocument();
    const base::XmlElement again = base::XmlElement::Parse(written);
    Require(again.ToDocument() == written);
    Require(base::XmlElement::Parse(again.ToString()).ToString() == again.ToString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    (data[0] % 2 == 0 ? ReadJson : ReadXml)(text);
    return 0;
}
