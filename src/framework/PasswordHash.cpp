/*
 * Hashes operator passwords in libsodium's Argon2id string format and checks typed passwords
 * against a stored hash, stored clear text or the empty value.
 */
#include "framework/PasswordHash.h"

#include <sodium.h>

namespace {
bool ready()
{
    // sodium_init runs only once. A negative result means libsodium is unusable, and then hash
    // returns "" and matches refuses every stored hash.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}
} // namespace

namespace PasswordHash {

QString hash(const QString& password)
{
    // The empty result means "no password", both for an empty input and when hashing cannot be
    // done.
    if (password.isEmpty() || !ready())
        return {};
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // libsodium writes a NUL-terminated ASCII string, so Latin-1 holds it unchanged.
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

bool matches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!isHash(stored))
        return stored == typed;
    if (!ready())
        return false;
    const QByteArray hashText = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace PasswordHash
