/*
 * Encrypts bytes under a passphrase with AES-256-GCM and opens them again. The key is derived with
 * PBKDF2 from the passphrase, a random salt and an iteration count; salt, nonce and count travel
 * in the Sealed value, while the passphrase and context do not. Sealing reports library failures
 * by throwing, and opening answers nullopt for data that does not fit.
 */
#include "common/certificates/certificatesmodule.h"

#include "common/errors.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace zop {

namespace {

constexpr int keyBytes = 32;
constexpr int saltBytes = 16;
constexpr int nonceBytes = 12;
constexpr int tagBytes = 16;

const unsigned char* bytes(const QByteArray& a)
{
    return reinterpret_cast<const unsigned char*>(a.constData());
}

// The non-const data() gives the array its own buffer if it was shared, so OpenSSL does not write
// into another copy.
unsigned char* bytes(QByteArray& a)
{
    return reinterpret_cast<unsigned char*>(a.data());
}

[[noreturn]] void fail()
{
    throw Error(QStringLiteral("A biblioteca de criptografia não conseguiu cifrar os segredos."));
}

QByteArray randomBytes(int count)
{
    QByteArray out(count, '\0');
    if (RAND_bytes(bytes(out), count) != 1)
        fail();
    return out;
}

// The same passphrase, salt and count always give the same key, which is what lets opening repeat
// the derivation.
QByteArray deriveKey(const QString& passphrase, const QByteArray& salt, int iterations)
{
    const QByteArray pass = passphrase.toUtf8();
    QByteArray key(keyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), bytes(salt), int(salt.size()), iterations, EVP_sha256(),
                          keyBytes, bytes(key))
        != 1)
        fail();
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext gcm(const QByteArray& key, const QByteArray& nonce, bool encrypt)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The order is fixed: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set, since the nonce is read at that length.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) != 1
        || EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce), encrypt ? 1 : 0) != 1)
        fail();
    return ctx;
}

} // namespace

// The context is authenticated but neither encrypted nor stored, so the caller must give the same
// bytes to open the text again.
Sealed impl::sealWithPassphrase(const QByteArray& plain, const QString& passphrase, const QByteArray& context)
{
    Sealed sealed;
    sealed.salt = randomBytes(saltBytes);
    sealed.nonce = randomBytes(nonceBytes);
    sealed.iterations = sealIterations;
    const QByteArray key = deriveKey(passphrase, sealed.salt, sealed.iterations);
    CipherContext ctx = gcm(key, sealed.nonce, true);
    int length = 0;
    // The tag is stored behind the cipher text: 100 plain bytes give 116.
    QByteArray out(plain.size() + tagBytes, '\0');
    // A null output pointer marks the input as authenticated-only data, which has to go in before
    // the text.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytes(context), int(context.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(out), &length, bytes(plain), int(plain.size())) != 1)
        fail();
    int written = length;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + written, &length) != 1)
        fail();
    written += length;
    // GCM has its tag ready only after the final step.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagBytes, bytes(out) + written) != 1)
        fail();
    out.resize(written + tagBytes);
    sealed.cipherText = out;
    return sealed;
}

std::optional<QByteArray> impl::openWithPassphrase(const Sealed& sealed, const QString& passphrase,
                                                   const QByteArray& context)
{
    // Checked before the key derivation, so an iteration count outside the limits costs no work. A
    // cipher text of exactly 16 bytes passes: it is a tag for empty content.
    if (sealed.salt.isEmpty() || sealed.nonce.size() != nonceBytes || sealed.cipherText.size() < tagBytes
        || sealed.iterations < sealMinIterations || sealed.iterations > sealMaxIterations)
        return std::nullopt;
    const QByteArray key = deriveKey(passphrase, sealed.salt, sealed.iterations);
    CipherContext ctx = gcm(key, sealed.nonce, false);
    // Reverses the layout made when sealing: 116 stored bytes are 100 of text and 16 of tag.
    const qsizetype cipherBytes = sealed.cipherText.size() - tagBytes;
    QByteArray tag = sealed.cipherText.right(tagBytes);
    QByteArray plain(cipherBytes, '\0');
    int length = 0;
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytes(context), int(context.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, bytes(sealed.cipherText), int(cipherBytes)) != 1)
        return std::nullopt;
    // These bytes are decrypted but not yet verified, so they may not be returned before the final
    // step succeeds.
    int written = length;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, tagBytes, bytes(tag)) != 1)
        return std::nullopt;
    // The tag is checked here: a wrong passphrase or a changed byte ends the open.
    if (EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &length) != 1)
        return std::nullopt;
    plain.resize(written + length);
    return plain;
}

} // namespace zop
