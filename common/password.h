#pragma once
// Passwords kept as settings: only an Argon2id hash is stored, never the text.
#include <QString>

namespace deskset {

// The stored form of a password (libsodium's Argon2id string, with a fresh
// salt each time), or empty when hashing failed (out of memory). No more
// hashes run at once than the machine has cores; further callers wait.
QString hashPassword(const QString& password);
// Whether a typed text is the password a hash was made from. An empty hash
// matches nothing.
bool passwordMatches(const QString& hash, const QString& typed);

// Overwrites a typed password in memory before it is let go.
void wipe(QString& text);
void wipe(QByteArray& bytes);

// The hash a program keeps as its setting "PasswordHash"; empty while none is set.
QString passwordHash(const QString& program);
void setPasswordHash(const QString& program, const QString& hash);

}  // namespace deskset
