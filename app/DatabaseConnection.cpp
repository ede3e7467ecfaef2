/*
 * Holds the program's database connection, built on the first call.
 */
#include "app/DatabaseConnection.h"

#include "database/engine/Database.h"

namespace db {

Database& DBConnection() {
    static Database connection;
    return connection;
}

}  // namespace db
