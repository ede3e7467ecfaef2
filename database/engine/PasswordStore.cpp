/*
 * Keeps a file's password as a random salt and a repeated SHA-256 digest, both stored as hex text
 * in one table. StorePassword replaces what that table holds, or drops it when the password is
 * empty; PasswordMatches hashes the given password with each stored salt and compares the digests.
 * An engine failure comes back as an error number, so a false counts as an answer only when the
 * error is 0.
 */
#include "database/engine/PasswordStore.h"

#include "database/engine/Database.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace db {

namespace {
// The table does not record this count, so changing it would stop every hash already stored from
// matching.
constexpr int kRounds = 20000;

QByteArray hashOf(const QByteArray& salt, const QString& password) {
    QByteArray digest = salt + password.toUtf8();
    for (int i = 0; i < kRounds; ++i)
        digest = QCryptographicHash::hash(salt + digest, QCryptographicHash::Sha256);
    return digest.toHex();
}

ReadResult<bool> tableExists(Database& db) {
    Statement st(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind(1, kPasswordTable);
    const bool found = st.next();
    return ResultOf(st, found);
}
}  // namespace

ReadResult<bool> CarriesPassword(Database& db) {
    const ReadResult<bool> table = tableExists(db);
    // The count below cannot be prepared without the table, so a missing table ends here as a
    // plain false.
    if (!table.ok() || !table.value) return table;
    Statement st(db, QStringLiteral("SELECT count(*) FROM ") + QuoteName(kPasswordTable));
    const bool carries = st.next() && st.value(0).toLongLong() > 0;
    return ResultOf(st, carries);
}

ReadResult<bool> PasswordMatches(Database& db, const QString& password) {
    const ReadResult<bool> carries = CarriesPassword(db);
    if (!carries.ok()) return carries;
    if (!carries.value) return {true, 0, {}};
    Statement st(db, QStringLiteral("SELECT Salt, Hash FROM ") + QuoteName(kPasswordTable));
    while (st.next()) {
        const QByteArray salt = QByteArray::fromHex(st.value(0).toString().toLatin1());
        if (hashOf(salt, password) == st.value(1).toString().toLatin1()) return {true, 0, {}};
    }
    return ResultOf(st, false);
}

int StorePassword(Database& db, const QString& password) {
    const QString table = QuoteName(kPasswordTable);
    if (password.isEmpty()) return db.Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    int rc = db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Salt TEXT NOT NULL, Hash TEXT NOT NULL)").arg(table));
    if (rc == 0) rc = db.Execute(QStringLiteral("DELETE FROM ") + table);
    if (rc != 0) return rc;
    QByteArray salt(16, Qt::Uninitialized);
    // The generator fills whole 32-bit words: 16 bytes make 4 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return db.Execute(QStringLiteral("INSERT INTO %1 (Salt, Hash) VALUES (?, ?)").arg(table),
                      {QString::fromLatin1(salt.toHex()), QString::fromLatin1(hashOf(salt, password))});
}

}  // namespace db
