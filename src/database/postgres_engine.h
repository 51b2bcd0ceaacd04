#pragma once

// The administration database on a shared PostgreSQL server, chosen by a connection URI
// ("postgresql://user:password@host:port/database") instead of a file path. The tables, the query
// functions and the error numbers are the same as with the file.

#include "database/database.h"

class QSqlDatabase;

namespace Postgres {

// True for "postgresql://..." and "postgres://...".
bool isServerUri(const QString& location);
// The URI without its password, for messages.
QString displayUri(const QString& uri);

// Opens the connection called name. An empty database gets the schema when createIfEmpty; otherwise it
// is 3031, like a server database holding someone else's tables. 3024: server unreachable or database
// missing; 3031 also for a refused login; 3051: the user may not write the tables.
DbResult open(const QString& uri, const QString& name, bool createIfEmpty);

// Maps a server error (SQLSTATE in the native code) onto the program's numbers.
DbResult fromSqlError(const QSqlError& error);

// Serialises, until the transaction ends, every connection taking the same key (needs an open transaction).
DbResult lockKey(const QSqlDatabase& db, const QString& key);

// After rows were stored with their IDs, the counters continue after the largest (the file's follow its
// largest key by themselves).
DbResult continueCounters(const QSqlDatabase& db);

// Upkeep that the server does instead of the file copy: statistics and space, and the indexes rebuilt.
DbResult compact(const QSqlDatabase& db);
DbResult reindex(const QSqlDatabase& db);

} // namespace Postgres
