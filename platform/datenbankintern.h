#pragma once
// What the database files share among themselves, not with the program.
#include "platform/datenbank.h"

#include <QString>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>

namespace SQLite {
class Database;
}

namespace Datenbankintern {

// The error the engine reports for the last call on `db`; `meldung` in place of its own words.
Datenbankfehler fehlerVon(sqlite3* db, const QString& sql, const char* meldung = nullptr);
[[noreturn]] void sqlFehler(sqlite3* db, const QString& sql);

// The open connection's handle; a closed one fails as a statement would.
sqlite3* handle(const std::unique_ptr<SQLite::Database>& db);

struct StmtLoescher {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtLoescher>;

} // namespace Datenbankintern

struct Anweisungsspeicher {
    std::unordered_map<QString, Datenbankintern::Stmt> anweisungen;
};
