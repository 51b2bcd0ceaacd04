#pragma once

// The administration database on a shared PostgreSQL server, chosen by a connection URI
// ("postgresql://user:password@host:port/database") instead of a file path. The tables, the query
// functions and the error numbers are the same as with the file.

#include "database/engine.h"

namespace Postgres {
// True for "postgresql://..." and "postgres://...".
bool isServerUri(const QString& location);
// The URI without its password, for messages.
QString displayUri(const QString& uri);
} // namespace Postgres

class PostgresEngine final : public DatabaseEngine {
public:
    bool isServer() const override { return true; }
    QString displayName(const QString& location) const override { return Postgres::displayUri(location); }
    QString locationKey(const QString& location) const override { return location; }
    bool mayHoldData(const QString&) const override { return true; }

    // An empty database gets the schema when createIfMissing; otherwise it is 3031, like a server
    // database holding someone else's tables. 3024: server unreachable or database missing; 3031 also for
    // a refused login; 3051: the user may not write the tables.
    DbResult open(const QString& location, const QString& name, bool createIfMissing) const override;
    DbResult openUnregistered(const QString& location, const QString& name, DatabaseDetail::Hold hold,
                              bool damagedOk) const override;
    // The SQLSTATE in the native code decides.
    DbResult mapError(const QSqlError& error) const override;

    QString counterKey() const override { return QStringLiteral("serial PRIMARY KEY"); }
    QString textType() const override { return QStringLiteral("text COLLATE \"C\""); }
    QString rowIdColumn() const override;

    DbResult begin(const QSqlDatabase& db, bool writing) const override;
    bool statementNeedsTransaction() const override { return false; }
    DbResult step(const QSqlDatabase& db, const std::function<DbResult()>& statement,
                  bool& transactionLost) const override;
    DbResult admitOrphanBirds(const QSqlDatabase& db) const override;
    DbResult commit(const QSqlDatabase& db, bool admitted) const override;
    DbResult lockKey(const QSqlDatabase& db, const QString& key) const override;

    DbResult continueCounters(const QSqlDatabase& db) const override;
    // Statistics and space.
    DbResult compactInPlace(const QSqlDatabase& db) const override;
    DbResult reindex(const QSqlDatabase& db) const override;
};

const DatabaseEngine& postgresEngine();
