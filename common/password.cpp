/*
 * Hashes and checks passwords with libsodium and keeps the hash as a program setting. Hashing and
 * checking follow the same path: make sure the library is ready, take a UTF-8 copy, wait for a
 * HashSlot, run the hash and wipe the copy.
 */
#include "password.h"

#include <algorithm>
#include <semaphore>
#include <sodium.h>
#include <thread>

#include "settings.h"

namespace deskset {

namespace {

bool sodiumReady() {
  // Runs once per process; sodium_init gives 1 when the library was already set up, so only a
  // negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

const QString kHashKey = QStringLiteral("PasswordHash");

// Each hash holds 64 MiB while it runs, so no more run at once than the
// machine has cores; a burst of callers waits its turn.
class HashSlot {
 public:
  HashSlot() { pool().acquire(); }
  ~HashSlot() { pool().release(); }

 private:
  static std::counting_semaphore<1024>& pool() {
    // hardware_concurrency may report 0 when the count is unknown; without the lower bound the
    // first acquire would then wait forever.
    static std::counting_semaphore<1024> available(
        std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency(), 1, 1024));
    return available;
  }
};

}  // namespace

void wipe(QByteArray& bytes) {
  if (!bytes.isEmpty()) sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
  bytes.clear();
}

void wipe(QString& text) {
  if (!text.isEmpty()) {
    // Gives this string a buffer of its own before zeroing, so another QString sharing the text
    // keeps its contents.
    text.detach();
    sodium_memzero(text.data(), static_cast<size_t>(text.size()) * sizeof(QChar));
  }
  text.clear();
}

QString hashPassword(const QString& password) {
  if (!sodiumReady()) return {};
  QByteArray bytes = password.toUtf8();
  char hash[crypto_pwhash_STRBYTES];
  const HashSlot slot;
  const int r = crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                  crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
  wipe(bytes);
  return r == 0 ? QString::fromLatin1(hash) : QString();
}

bool passwordMatches(const QString& hash, const QString& typed) {
  if (hash.isEmpty() || !sodiumReady()) return false;
  const QByteArray stored = hash.toLatin1();
  QByteArray bytes = typed.toUtf8();
  const HashSlot slot;
  // Salt and cost limits are read from the stored string, so hashes made under other limits still
  // verify. A malformed hash or a lack of memory also counts as no match.
  const bool match = crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                              static_cast<unsigned long long>(bytes.size())) == 0;
  wipe(bytes);
  return match;
}

QString passwordHash(const QString& program) { return setting(program, kHashKey, QString()).toString(); }

void setPasswordHash(const QString& program, const QString& hash) { setSetting(program, kHashKey, hash); }

}  // namespace deskset
