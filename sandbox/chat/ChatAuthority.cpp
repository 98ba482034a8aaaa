/*
 * Builds a two-level certificate chain in memory with OpenSSL and writes it out as PEM files. Both
 * certificates go through the same steps: a blank one with name, serial, dates and public key,
 * then an issuer, then extensions, then the signature. The signature comes last because it covers
 * everything set before it. The authority signs itself and then the server's certificate, so its
 * key has to live until the second signature is made.
 */
#include "sandbox/chat/ChatAuthority.h"

#include "base/crypto/OpenSsl.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/Path.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace sandbox {
namespace {

using base::detail::Owned;
using base::detail::Require;

using Key = Owned<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Owned<X509, X509_free>;

// The value is text in OpenSSL's configuration syntax, where a leading "critical," marks the
// extension as one that a verifier must not ignore.
void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    // The certificate takes a copy, so the extension made here is still freed on return; -1
    // appends it after those already there.
    Require(extension != nullptr && X509_add_ext(certificate, extension.get(), -1) == 1, "add a certificate extension");
}

// The result has no issuer and no signature yet: the caller sets both.
Certificate NewCertificate(const std::string& commonName, EVP_PKEY* key, long serial)
{
    Certificate certificate(X509_new());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_version(certificate.get(), X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Starts a minute in the past, so that a clock slightly behind this one does not find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    // A sandbox that is left running serves its chat for as long as anyone plays; each start makes new ones anyway.
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 365L * 24 * 60 * 60);
    X509_set_pubkey(certificate.get(), key);
    return certificate;
}

/// Written whole or not at all, as every file of the data folder; the key for its owner alone.
void WritePem(const std::string& path, X509* certificate, EVP_PKEY* key)
{
    const Owned<BIO, BIO_free> pem(BIO_new(BIO_s_mem()));
    Require(pem != nullptr, ("make " + path).c_str());
    if (certificate) {
        Require(PEM_write_bio_X509(pem.get(), certificate) == 1, ("write " + path).c_str());
    }
    if (key) {
        Require(PEM_write_bio_PrivateKey(pem.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
                ("write " + path).c_str());
    }
    // These bytes belong to the memory BIO and have no terminating zero, so the size goes with
    // them and the BIO must outlive the write.
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(pem.get(), &bytes);
    base::File::WriteText(path, std::string_view(bytes, static_cast<size_t>(size)),
                          key ? base::File::Access::OwnerOnly : base::File::Access::Normal);
}

} // namespace

ChatCertificates WriteChatCertificates(const std::string& folder, const std::vector<std::string>& names)
{
    base::Directory::Create(folder);
    const Key authorityKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const Certificate authority = NewCertificate("Q7 sandbox authority", authorityKey.get(), 1);
    // Issuer and subject are the same name, which makes this the self-signed root.
    X509_set_issuer_name(authority.get(), X509_get_subject_name(authority.get()));
    AddExtension(authority.get(), authority.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(authority.get(), authority.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // X509_sign returns the signature's size, not 1, on success.
    Require(X509_sign(authority.get(), authorityKey.get(), EVP_sha256()) > 0, "sign the authority");

    const Key serverKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const Certificate server = NewCertificate(names.empty() ? "localhost" : names.front(), serverKey.get(), 2);
    X509_set_issuer_name(server.get(), X509_get_subject_name(authority.get()));
    std::string alternatives = "IP:127.0.0.1";
    for (const std::string& name : names) {
        alternatives += ",DNS:" + name;
    }
    AddExtension(server.get(), authority.get(), NID_subject_alt_name, alternatives);
    AddExtension(server.get(), authority.get(), NID_basic_constraints, "CA:FALSE");
    AddExtension(server.get(), authority.get(), NID_ext_key_usage, "serverAuth");
    Require(X509_sign(server.get(), authorityKey.get(), EVP_sha256()) > 0, "sign the server's certificate");

    ChatCertificates files{.AuthorityFile = base::Path::Combine(folder, "authority.pem"),
                           .CertificateFile = base::Path::Combine(folder, "server.pem"),
                           .KeyFile = base::Path::Combine(folder, "server.key")};
    WritePem(files.AuthorityFile, authority.get(), nullptr);
    WritePem(files.CertificateFile, server.get(), nullptr);
    WritePem(files.KeyFile, nullptr, serverKey.get());
    return files;
}

} // namespace sandbox
