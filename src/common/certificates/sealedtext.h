#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zop {

// Bytes sealed with a passphrase: PBKDF2-HMAC-SHA256 over a random salt
// gives a 256-bit key, AES-256-GCM encrypts and authenticates under a random
// nonce. `context` is authenticated too, so sealed bytes cannot be moved to
// another kind of file.
struct Sealed {
    QByteArray salt;
    QByteArray nonce;
    int iterations = 0;
    QByteArray cipherText; // followed by the 16-byte tag
};

inline constexpr int sealIterations = 600000;
// What an opener accepts: fewer is too weak to trust, more a file that
// would keep the program busy for minutes.
inline constexpr int sealMinIterations = 100000;
inline constexpr int sealMaxIterations = 10000000;

// Throws zop::Error when the library fails.
Sealed sealWithPassphrase(const QByteArray& plain, const QString& passphrase, const QByteArray& context);
// None when the passphrase is wrong or the sealed bytes were changed.
std::optional<QByteArray> openWithPassphrase(const Sealed& sealed, const QString& passphrase, const QByteArray& context);

} // namespace zop
