/*
 * Reads RSA keys from XML and encrypts with the public part. No parsed key is kept, so each call
 * parses the document again.
 */
#include "net/crypto/Rsa.h"

#include "base/bytes/Encoding.h"
#include "base/crypto/RsaKey.h"
#include "base/log/Log.h"
#include "base/xml/XmlElement.h"

namespace QEL::Rsa {
namespace {

constexpr std::string_view kRoot = "RSAKeyValue";
constexpr std::array kPrivateParts{"D", "P", "Q", "DP", "DQ", "InverseQ"};

/// Of several with the same name, the last counts.
Bytes Component(const XmlElement& key, std::string_view name)
{
    const std::vector<const XmlElement*> elements = key.ChildrenNamed(name);
    // A missing element gives empty bytes here, not an error.
    return elements.empty() ? Bytes() : FromBase64(elements.back()->Text);
}

RsaKey FromXmlString(std::string_view xml)
{
    const XmlElement key = XmlElement::Parse(xml);
    if (key.Name != kRoot) {
        throw FormatError("Invalid XML RSA key.");
    }
    return RsaKey::FromModulus(Component(key, "Modulus"), Component(key, "Exponent"));
}

} // namespace

bool CheckIsPub(std::string_view xml)
{
    const XmlElement key = XmlElement::Parse(xml);
    // A full key pair fails this check, although it contains the public parts too.
    return key.Name == kRoot && key.Child("Modulus") && key.Child("Exponent") && !HasPrivatePart(xml);
}

bool HasPrivatePart(std::string_view xml)
{
    const XmlElement key = XmlElement::Parse(xml);
    // One private element directly under the root is enough, whatever the root is called.
    return std::ranges::any_of(kPrivateParts, [&](const char* name) { return key.Child(name) != nullptr; });
}

std::optional<Bytes> Encrypt(std::string_view xmlPublicKey, ByteSpan data)
{
    std::optional<Bytes> result;
    // An exception from parsing or encrypting leaves the result empty, which is how the caller
    // learns of the failure.
    Guarded([&] { result = FromXmlString(xmlPublicKey).Encrypt(data, RsaPadding::OaepSha1); });
    return result;
}

} // namespace QEL::Rsa
