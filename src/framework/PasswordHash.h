#pragma once

#include <QString>

// Operator passwords as Argon2id hashes. An empty password is kept as the empty text, which
// means "no password".
namespace PasswordHash {

QString hash(const QString& password);
bool isHash(const QString& stored);
// Whether the typed password opens the stored value: a hash is verified; an empty value takes
// only an empty password; any other value is an old clear-text password compared as it is.
bool matches(const QString& stored, const QString& typed);

} // namespace PasswordHash
