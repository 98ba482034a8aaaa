/*
 * Makes a fresh P-256 key and a certificate in memory, signs the certificate with that same key
 * and writes both files. The signature covers the other fields, so signing comes after all of them
 * are set.
 */
#include "support/engine/LoopbackCertificate.h"

#include "base/crypto/OpenSsl.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace test {

using base::detail::Owned;
using base::detail::Require;

void WriteLoopbackCertificate(const std::string& certificatePath, const std::string& keyPath)
{
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    const Owned<X509, X509_free> certificate(X509_new());
    // A client that connects by address checks it against this extension; the common name below is
    // only a label.
    const Owned<X509_EXTENSION, X509_EXTENSION_free> address(
        X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"));

    // This pointer belongs to the certificate, so it is not freed here. Subject and issuer are the
    // same name, as self-signing requires.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("loopback"), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_version(certificate.get(), X509_VERSION_3);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24L * 60 * 60);
    X509_set_pubkey(certificate.get(), key.get());
    X509_add_ext(certificate.get(), address.get(), -1);
    // Signing returns the signature's size, hence the test for more than 0.
    Require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "sign the certificate");

    const Owned<BIO, BIO_free> certificateFile(BIO_new_file(certificatePath.c_str(), "w"));
    const Owned<BIO, BIO_free> keyFile(BIO_new_file(keyPath.c_str(), "w"));
    Require(PEM_write_bio_X509(certificateFile.get(), certificate.get()) == 1 &&
                PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
            "write the certificate");
}

} // namespace test
