#pragma once

namespace db {

class Database;

// The one connection of the run, owned here where the parts are wired: every
// window and model that runs SQL is handed this object. It stays the same
// object for the whole run; opening another file replaces what it holds.
Database& DBConnection();

}  // namespace db
