#include "database/MeasurementDatabase.h"

#include "database/Database.h"

namespace db {

Database& DBConnection() {
    static Database connection;
    return connection;
}

}  // namespace db
