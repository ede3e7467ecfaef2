#pragma once

#include <memory>

namespace db {

class Database;
struct Connection;

// Several writes that stand or fall together: rolls back unless commit() is
// reached. Nests (an inner one is a savepoint of the outer), so a routine that
// keeps its own writes together can run inside a caller's transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int error() const { return error_; }  // non-zero when it could not begin
    int commit();                         // 0 or the error number (then rolled back)
    void rollback();

private:
    std::shared_ptr<Connection> conn_;
    int depth_ = 0;
    int error_ = 0;
    bool open_ = false;
    bool outermost_ = false;  // began the file's transaction: a rollback ends it without a trace
};

}  // namespace db
