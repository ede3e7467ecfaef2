#include "database/engine/Database.h"

#include "database/engine/Connection.h"
#include "database/engine/JetErrors.h"
#include "database/engine/PasswordStore.h"
#include "database/engine/Recordset.h"
#include "database/engine/SchemaSql.h"
#include "database/engine/Statement.h"
#include "database/engine/StopAtEnd.h"
#include "database/engine/TableRebuild.h"
#include "database/engine/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {
// A file cut short (inside its header, or within a page) is refused before
// the engine opens it: the engine would round it up to whole pages at the
// first transaction, and a damaged file is kept as it was for its recovery.
bool wholePages(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;  // the engine tells what is wrong
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16))) return false;
    const int field = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    const qint64 pageSize = field == 1 ? 65536 : field;
    return pageSize >= 512 && size % pageSize == 0;
}

// A journal that the engine plays back at the open: a transaction that was cut
// short left it, and it puts the file back as it was before (cutting off what
// the transaction added, a page written in part included). One whose header
// is zeroed is a finished transaction's, which the engine passes over.
bool hotJournalBeside(const QString& path) {
    QFile journal(path + QLatin1String("-journal"));
    if (!journal.open(QIODevice::ReadOnly)) return false;
    const QByteArray first = journal.read(1);
    return !first.isEmpty() && first.at(0) != 0;
}

// Whole pages once the engine has the file open (after it played a hot journal
// back). Reads the size without opening the file: closing another descriptor
// of it would end the engine's locks.
bool wholePagesNow(sqlite3* handle, const QString& path) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA main.page_size", -1, &st, nullptr) != SQLITE_OK) return false;
    const qint64 pageSize = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return pageSize >= 512 && QFileInfo(path).size() % pageSize == 0;
}

// The failures that can be told before the engine looks at the file: missing,
// no permission (the file, or the folder its journal goes to), empty or cut
// inside a page (unless a hot journal is there to put it back).
int checkFile(const QString& path, bool readOnly) {
    const QFileInfo info(path);
    if (!info.exists()) return err::FileNotFound;
    if (!info.isFile()) return err::NotADatabase;
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(file.constData(), readOnly ? R_OK : R_OK | W_OK) != 0) return err::NoPermission;
    if (!readOnly && ::access(folder.constData(), W_OK | X_OK) != 0) return err::NoPermission;
    if (hotJournalBeside(path)) return 0;  // checked once the engine has played it back
    if (info.size() == 0 || !wholePages(path, info.size())) return err::NotADatabase;
    return 0;
}

// 0 when the file lets this password in, 3031 when it carries another, or the
// number of the read that failed: an access check that cannot read lets no one in.
int passwordRefusal(Database& db, const QString& password) {
    const ReadResult<bool> matches = PasswordMatches(db, password);
    if (!matches.ok()) return matches.error;
    return matches.value ? 0 : err::WrongPassword;
}

// The first statements that read the file; a holder of its lock makes them busy.
int takeFile(sqlite3* handle, bool exclusive) {
    const char* sql = exclusive ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"
                                : "SELECT count(*) FROM sqlite_master;";
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return sqlite3_exec(handle, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr) == SQLITE_OK
                                    ? 0 : err::EngineFailure;
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    const int basic = rc & 0xff;
    if (basic == SQLITE_BUSY || basic == SQLITE_LOCKED) return err::NoPermission;
    return JetErrorOf(handle, rc);
}
// A journal that a killed holder left behind after its last transaction
// (its header zeroed, as exclusive locking leaves it) is no hot journal: SQLite
// passes over it and would leave it beside the file for good. Called while the
// exclusive lock is held, so no other connection can be writing a journal; one
// that SQLite has open itself (a hot journal it has just rolled back) is its
// own to delete when the file closes.
void removeStaleJournal(sqlite3* handle) {
    sqlite3_file* journal = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) != SQLITE_OK) return;
    if (!journal || journal->pMethods) return;
    const char* name = sqlite3_filename_journal(sqlite3_db_filename(handle, "main"));
    if (!name || !*name) return;
    QFile file(QFile::decodeName(name));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray header = file.read(1);
    file.close();
    if (header.isEmpty() || header.at(0) == 0) file.remove();
}
}  // namespace

Database::Database() : conn_(std::make_shared<Connection>()) {}
Database::~Database() { Close(); }
Database::Database(Database&& other) noexcept : conn_(std::move(other.conn_)) {
    other.conn_ = std::make_shared<Connection>();
}
Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        Close();
        conn_ = std::move(other.conn_);
        other.conn_ = std::make_shared<Connection>();
    }
    return *this;
}

int Database::open(const QString& path, OpenMode mode, const QString& password) {
    const bool exclusive = mode == OpenMode::Exclusive;
    const bool readOnly = mode == OpenMode::ReadOnly;
    Close();
    conn_ = std::make_shared<Connection>();
    int rc = checkFile(path, readOnly);
    if (rc == 0) {
        const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
        sqlite3* handle = nullptr;
        const int openRc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr);
        conn_->attach(handle);
        if (openRc != SQLITE_OK) rc = JetErrorOf(handle, openRc);
    }
    if (rc == 0) {
        sqlite3_busy_timeout(conn_->handle, 0);
        sqlite3_extended_result_codes(conn_->handle, 1);
        if (!readOnly && sqlite3_db_readonly(conn_->handle, "main") == 1) rc = err::NoPermission;
    }
    if (rc == 0) rc = takeFile(conn_->handle, exclusive);
    if (rc == 0 && !wholePagesNow(conn_->handle, path)) rc = err::NotADatabase;
    if (rc == 0 && exclusive && !readOnly) removeStaleJournal(conn_->handle);
    if (rc == 0) rc = passwordRefusal(*this, password);
    if (rc != 0) {
        conn_->close();
        conn_->setError(rc, QStringLiteral("The database cannot be opened."));
        return rc;
    }
    conn_->path = QFileInfo(path).absoluteFilePath();
    return 0;
}

int Database::create(const QString& path) {
    Close();
    conn_ = std::make_shared<Connection>();
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) return err::DatabaseExists;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (fd < 0) return errno == EEXIST ? err::DatabaseExists : err::NoPermission;
    ::close(fd);
    const int result = startNew(info.absoluteFilePath());
    if (result != 0) QFile::remove(path);
    return result;
}

int Database::createIn(const QString& emptyFile) {
    Close();
    conn_ = std::make_shared<Connection>();
    const QFileInfo info(emptyFile);
    if (info.isSymLink() || !info.isFile() || info.size() != 0) return err::DatabaseExists;
    return startNew(info.absoluteFilePath());
}

int Database::startNew(const QString& path) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    conn_->attach(handle);
    int result = rc == SQLITE_OK ? 0 : JetErrorOf(handle, rc);
    if (result == 0) {
        sqlite3_busy_timeout(handle, 0);
        sqlite3_extended_result_codes(handle, 1);
        result = takeFile(handle, true);
    }
    if (result != 0) {
        conn_->close();
        return result;
    }
    conn_->path = path;
    return 0;
}

void Database::Close() {
    if (conn_) conn_->close();
}

bool Database::isOpen() const { return conn_ && conn_->handle; }
QString Database::path() const { return conn_ ? conn_->path : QString(); }
sqlite3* Database::handle() const { return conn_ ? conn_->handle : nullptr; }
int Database::lastError() const { return conn_ ? conn_->lastError : err::ObjectClosed; }
QString Database::lastErrorText() const { return conn_ ? conn_->lastErrorText : QString(); }
qint64 Database::lastInsertId() const { return isOpen() ? sqlite3_last_insert_rowid(conn_->handle) : 0; }
int Database::changes() const { return isOpen() ? sqlite3_changes(conn_->handle) : 0; }

int Database::Execute(const QString& sql, const QVariantList& params) {
    Statement st(*this, sql);
    st.bindAll(params);
    return st.run();
}

ReadResult<Recordset> Database::OpenRecordset(const QString& sql, const QVariantList& params) {
    return Recordset::Open(*this, sql, params);
}

ReadResult<QStringList> Database::TableDefs() const {
    auto& self = const_cast<Database&>(*this);
    Statement st(self, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (st.next()) names << st.value(0).toString();
    return ResultOf(st, std::move(names));
}

namespace {
// The table's name as stored and the SQL that made it; 3265 when there is none.
ReadResult<std::pair<QString, QString>> tableSql(Database& db, const QString& name) {
    Statement st(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind(1, name);
    if (st.next()) return ResultOf(st, std::pair{st.value(0).toString(), st.value(1).toString()});
    if (st.error() != 0) return ResultOf(st, std::pair<QString, QString>{});
    return {{}, err::ItemNotFound, QStringLiteral("Item not found in this collection.")};
}

ReadResult<std::vector<RelationDef>> foreignKeysOf(Database& db, const QString& table, const QString& sql) {
    static const QRegularExpression named(
        QStringLiteral(R"re(CONSTRAINT\s+"?([^"\s]+)"?\s+FOREIGN\s+KEY\s*\(\s*"?([^"\s)]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<RelationDef> relations;
    Statement st(db, QStringLiteral("SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?)"));
    st.bind(1, table);
    while (st.next()) {
        RelationDef r;
        r.Table = st.value(0).toString();
        r.ForeignTable = table;
        r.ForeignName = st.value(1).toString();
        r.Field = st.value(2).isNull() ? r.ForeignName : st.value(2).toString();
        if (st.value(3).toString() == "CASCADE") r.Attributes |= jet::CascadeUpdate;
        if (st.value(4).toString() == "CASCADE") r.Attributes |= jet::CascadeDelete;
        for (auto it = named.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(2).compare(r.ForeignName, Qt::CaseInsensitive) == 0) r.Name = m.captured(1);
        }
        relations.push_back(r);
    }
    return ResultOf(st, std::move(relations));
}

// The table's fields and key index, read from the engine's table info; sql is
// the statement that made it.
ReadResult<TableDef> fieldsOf(Database& db, TableDef table, const QString& sql) {
    const bool autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    Statement st(db, QStringLiteral("SELECT name, type, dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"));
    st.bind(1, table.Name);
    while (st.next()) {
        FieldDef f;
        f.Name = st.value(0).toString();
        const QString declared = st.value(1).toString();
        f.Type = TypeCodeOf(declared);
        f.Size = f.Type == jet::Text ? SizeOf(declared) : 0;
        f.DefaultValue = ParseDefault(st.value(2).toString());
        const bool key = st.value(3).toInt() > 0;
        if (key && autoIncrement && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            f.Attributes |= jet::AutoIncrField;
        if (f.Type == jet::Text || f.Type == jet::Memo)
            f.AllowZeroLength = !sql.contains(ZeroLengthRuleSql(f.Name), Qt::CaseInsensitive);
        if (key) table.Indexes.push_back({f.Name, f.Name, true});
        table.Fields.push_back(f);
    }
    return ResultOf(st, std::move(table));
}
}  // namespace

ReadResult<TableDef> Database::TableDefinition(const QString& name) const {
    auto& self = const_cast<Database&>(*this);
    if (!isOpen()) return {{}, err::ObjectClosed, QStringLiteral("The database is closed.")};
    const ReadResult<std::pair<QString, QString>> made = tableSql(self, name);
    if (!made.ok()) return made.failure();
    const auto& [stored, sql] = made.value;
    TableDef named;
    named.Name = stored;
    ReadResult<TableDef> table = fieldsOf(self, std::move(named), sql);
    if (!table.ok()) return table;
    ReadResult<std::vector<RelationDef>> relations = foreignKeysOf(self, stored, sql);
    if (!relations.ok()) return relations.failure();
    table.value.ForeignKeys = std::move(relations.value);
    return table;
}

void Database::CreateTable(const TableDef& table) {
    if (Execute(CreateTableSql(table)) != 0) throw Error(lastError(), lastErrorText());
}

void Database::AppendField(const QString& table, const FieldDef& field) {
    const int rc = Execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteName(table), ColumnSql(field, false)));
    if (rc != 0) throw Error(rc, lastErrorText());
}

ReadResult<std::vector<RelationDef>> Database::Relations() const {
    const ReadResult<QStringList> names = TableDefs();
    if (!names.ok()) return names.failure();
    std::vector<RelationDef> all;
    for (const QString& name : names.value) {
        const ReadResult<TableDef> table = TableDefinition(name);
        if (!table.ok()) return table.failure();
        all.insert(all.end(), table.value.ForeignKeys.begin(), table.value.ForeignKeys.end());
    }
    return {std::move(all), 0, {}};
}

void Database::CreateRelation(const RelationDef& relation) {
    for (const RelationDef& existing : ValueOrThrow(Relations()))
        if (existing.Name == relation.Name)
            throw Error(err::ObjectExists, QStringLiteral("Relationship '%1' already exists.").arg(relation.Name));
    TableDef foreign = ValueOrThrow(TableDefinition(relation.ForeignTable));
    foreign.ForeignKeys.push_back(relation);
    RebuildTable(*this, foreign);
}

int Database::NewPassword(const QString& oldPassword, const QString& newPassword) {
    if (!isOpen()) return err::ObjectClosed;
    if (const int refused = passwordRefusal(*this, oldPassword); refused != 0) return refused;
    const ReadResult<bool> carries = CarriesPassword(*this);
    if (!carries.ok()) return carries.error;
    if (!carries.value && !oldPassword.isEmpty()) return err::WrongPassword;
    if (newPassword.isEmpty() && !carries.value) return 0;  // nothing to write
    Transaction tx(*this);
    const int rc = tx.error() != 0 ? tx.error() : StorePassword(*this, newPassword);
    return rc != 0 ? rc : tx.commit();
}

ReadResult<bool> Database::carriesPassword() const {
    if (!isOpen()) return {false, err::ObjectClosed, QStringLiteral("The database is closed.")};
    return CarriesPassword(const_cast<Database&>(*this));
}

void ThrowOnFailure(Database& db, int rc) {
    if (rc != 0) throw Error(rc, db.lastErrorText());
}

ReadResult<bool> QuickCheck(Database& db) {
    // The check begins by walking every page in one step of the engine, which
    // the progress handler never reaches and the watch's interrupt reaches only
    // when the end comes during it: once the work is stopping it is not begun.
    if (WorkStopping()) return {false, err::Interrupted, InterruptedText()};
    Statement st(db, QStringLiteral("PRAGMA quick_check"));
    const bool whole = st.next() && st.text(0) == QLatin1String("ok") && !st.next();
    return ResultOf(st, whole);
}

}  // namespace db
