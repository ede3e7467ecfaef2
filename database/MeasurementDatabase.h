#pragma once

#include <QString>

namespace db {

class Database;

// The one connection of the run: every subsystem runs its SQL on it. It stays
// the same object for the whole run; opening another file replaces what it holds.
Database& DBConnection();

}  // namespace db
