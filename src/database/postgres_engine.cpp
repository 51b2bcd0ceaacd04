#include "database/postgres_engine.h"

#include "database/schema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

// The server's own work, reached through PostgresEngine.
namespace Postgres {
DbResult open(const QString& uri, const QString& name, bool createIfEmpty);
DbResult fromSqlError(const QSqlError& error);
DbResult lockKey(const QSqlDatabase& db, const QString& key);
DbResult continueCounters(const QSqlDatabase& db);
DbResult compact(const QSqlDatabase& db);
DbResult reindex(const QSqlDatabase& db);
} // namespace Postgres

namespace {

const QString kDriver = QStringLiteral("QPSQL");
const QString kSchemaMark = QStringLiteral("Corvex Admin schema ");
constexpr int kConnectTimeoutSeconds = 5;

QString normalisedCollation(QSqlDatabase& db)
{
    // Letter case of every alphabet, not only ASCII, when the server has ICU.
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT 1 FROM pg_catalog.pg_collation WHERE collname = 'und-x-icu'")) &&
        query.next())
        return QStringLiteral(" COLLATE \"und-x-icu\"");
    return {};
}

DbResult run(const QSqlDatabase& db, const QString& sql, QVariant* value = nullptr)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        return Postgres::fromSqlError(query.lastError());
    if (value)
        *value = query.next() ? query.value(0) : QVariant();
    return {};
}

// The names of our tables as a VALUES list with the column t.
QString tableList()
{
    QStringList rows;
    for (const TableShape& table : expectedTables())
        rows << QStringLiteral("('%1')").arg(table.name);
    return QStringLiteral("(VALUES %1) AS tables(t)").arg(rows.join(QStringLiteral(", ")));
}

DbResult notOurs(const QString& uri, const QString& why)
{
    return DbResult::failure(
        DbError::NotOurDatabase,
        QStringLiteral("'%1' is not a database of this program: %2").arg(Postgres::displayUri(uri), why));
}

// A bird always has its flyer, for every connection: a bird added for a flyer that another PC is erasing
// waits for that erase (the key share lock) and is then refused; a flyer that still has birds is not
// removed. A copy (corvex.copying) keeps what its source holds.
const QString kFlyerGuard = QStringLiteral("flyerlist_keeps_birds");
QStringList guardStatements()
{
    const QString copying =
        QStringLiteral("pg_catalog.current_setting('corvex.copying', true) IS DISTINCT FROM 'on'");
    return {
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION cvx_bird_flyer_check() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF %1 AND NOT EXISTS (SELECT 1 FROM public.flyerlist f WHERE f.FlyerID "
            "OPERATOR(pg_catalog.=) NEW.BirdFlyerID FOR KEY SHARE) THEN RAISE EXCEPTION USING "
            "ERRCODE = 'P0002', MESSAGE = 'The flyer of this bird does not exist.'; END IF; "
            "RETURN NEW; END $$")
            .arg(copying),
        QStringLiteral("DROP TRIGGER IF EXISTS birds_flyer_exists ON birds"),
        QStringLiteral("CREATE TRIGGER birds_flyer_exists BEFORE INSERT OR UPDATE OF BirdFlyerID ON birds "
                       "FOR EACH ROW EXECUTE FUNCTION cvx_bird_flyer_check()"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION cvx_flyer_birds_check() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF %1 AND EXISTS (SELECT 1 FROM public.birds b WHERE b.BirdFlyerID "
            "OPERATOR(pg_catalog.=) OLD.FlyerID) THEN RAISE EXCEPTION USING ERRCODE = 'P0002', "
            "MESSAGE = 'The flyer still has birds.'; END IF; RETURN OLD; END $$")
            .arg(copying),
        QStringLiteral("DROP TRIGGER IF EXISTS %1 ON flyerlist").arg(kFlyerGuard),
        QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON flyerlist FOR EACH ROW EXECUTE FUNCTION "
                       "cvx_flyer_birds_check()")
            .arg(kFlyerGuard),
    };
}

// Text columns keep their bytes in stored order ("C"); comparing goes through cvx_key, so letter case
// and trailing spaces do not count. The operators below make the plain = and LIKE of the shared queries
// do that on this connection (search_path puts them before the built-in ones); the functions inline, so
// the expression indexes on cvx_key serve them.
QStringList schemaStatements(const QString& collation)
{
    const QString t = QStringLiteral("text COLLATE \"C\"");
    return QStringList{
               QStringLiteral(
                   "CREATE FUNCTION cvx_key(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
                   "AS $$ SELECT pg_catalog.rtrim(pg_catalog.lower($1%1), ' ') $$")
                   .arg(collation),
               QStringLiteral(
                   "CREATE FUNCTION cvx_text_eq(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT "
                   "PARALLEL SAFE AS $$ SELECT public.cvx_key($1) OPERATOR(pg_catalog.=) "
                   "public.cvx_key($2) $$"),
               QStringLiteral(
                   "CREATE FUNCTION cvx_text_ne(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT "
                   "PARALLEL SAFE AS $$ SELECT public.cvx_key($1) OPERATOR(pg_catalog.<>) "
                   "public.cvx_key($2) $$"),
               QStringLiteral(
                   "CREATE FUNCTION cvx_text_like(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE "
                   "STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.lower($1%1) OPERATOR(pg_catalog.~~) "
                   "pg_catalog.lower($2%1) $$")
                   .arg(collation),
               QStringLiteral(
                   "CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = text, FUNCTION = cvx_text_eq, "
                   "COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>))"),
               QStringLiteral(
                   "CREATE OPERATOR public.<> (LEFTARG = text, RIGHTARG = text, FUNCTION = cvx_text_ne, "
                   "COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=))"),
               QStringLiteral(
                   "CREATE OPERATOR public.~~ (LEFTARG = text, RIGHTARG = text, FUNCTION = cvx_text_like)"),
               QStringLiteral("CREATE TABLE clubs (ClubID serial PRIMARY KEY, ClubName %1)").arg(t),
               QStringLiteral("CREATE TABLE flyerlist (FlyerID serial PRIMARY KEY, ClubID integer, Name %1, "
                              "Address %1, CityStateZip %1, email %1, Phone %1, Longitude %1, Latitude %1)")
                   .arg(t),
               QStringLiteral(
                   "CREATE TABLE birds (rowid bigserial PRIMARY KEY, BirdFlyerID integer, NatOrg %1, "
                   "HatchYr %1, clubletters %1, bnumber %1, sex %1, elecnumber %1, color %1, type %1)")
                   .arg(t),
               QStringLiteral("CREATE TABLE orte (rowid bigserial PRIMARY KEY, racenum %1, racedate %1, "
                              "racename %1, racetype %1, latitude %1, longitude %1, libtime %1, night %1)")
                   .arg(t),
               QStringLiteral("CREATE INDEX birds_band ON birds (cvx_key(bnumber), cvx_key(clubletters), "
                              "cvx_key(NatOrg), cvx_key(HatchYr))"),
               QStringLiteral("CREATE INDEX birds_elecnumber ON birds (cvx_key(elecnumber))"),
               QStringLiteral("CREATE INDEX birds_flyer ON birds (BirdFlyerID)"),
               QStringLiteral("CREATE INDEX flyerlist_name ON flyerlist (cvx_key(Name))"),
               QStringLiteral("CREATE INDEX clubs_name ON clubs (cvx_key(ClubName))"),
           } +
           guardStatements() +
           QStringList{
               QStringLiteral("COMMENT ON TABLE birds IS '%1%2'").arg(kSchemaMark).arg(kSchemaVersion),
           };
}

DbResult runInTransaction(QSqlDatabase& db, const QStringList& statements)
{
    if (!db.transaction())
        return Postgres::fromSqlError(db.lastError());
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const DbResult failed = Postgres::fromSqlError(query.lastError());
            query = QSqlQuery();
            db.rollback();
            return failed;
        }
    }
    if (!db.commit())
        return Postgres::fromSqlError(db.lastError());
    return {};
}

DbResult createSchemaIn(QSqlDatabase& db)
{
    return runInTransaction(db, schemaStatements(normalisedCollation(db)));
}

// Databases made before the flyer guard get it (and the bird check that waits for an erase) at their
// first open by a user allowed to change the tables; for others it stays as it was.
void addMissingGuards(QSqlDatabase& db)
{
    QVariant present;
    if (run(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_trigger WHERE tgname = '%1'").arg(kFlyerGuard),
            &present)
            .ok() &&
        present.isNull())
        runInTransaction(db, guardStatements());
}

DbResult checkIdentity(QSqlDatabase& db, const QString& uri, bool createIfEmpty)
{
    QVariant tables;
    DbResult result = run(
        db, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'"), &tables);
    if (!result.ok())
        return result;
    if (tables.toInt() == 0) {
        if (createIfEmpty)
            return createSchemaIn(db);
        return notOurs(uri, QStringLiteral("it holds no Corvex tables."));
    }
    QVariant mark;
    result = run(db,
                 QStringLiteral("SELECT pg_catalog.obj_description(pg_catalog.to_regclass('public.birds'), "
                                "'pg_class')"),
                 &mark);
    if (!result.ok())
        return result;
    const QString text = mark.toString();
    if (!text.startsWith(kSchemaMark))
        return notOurs(uri, QStringLiteral("it holds no Corvex tables."));
    bool isNumber = false;
    const int number = text.mid(kSchemaMark.size()).toInt(&isNumber);
    if (!isNumber || number < 1)
        return notOurs(uri, QStringLiteral("unknown schema version."));
    if (number > kSchemaVersion)
        return notOurs(uri, QStringLiteral("it was made by a newer version of Corvex Admin (schema %1, "
                                           "this program knows %2).")
                                .arg(number)
                                .arg(kSchemaVersion));
    if (number != kSchemaVersion)
        return notOurs(uri, QStringLiteral("unknown schema version %1.").arg(number));
    QVariant missing;
    result = run(db,
                 QStringLiteral("SELECT t FROM %1 WHERE pg_catalog.to_regclass('public.' || t) IS NULL")
                     .arg(tableList()),
                 &missing);
    if (!result.ok())
        return result;
    if (!missing.isNull())
        return notOurs(uri, QStringLiteral("table %1 is missing.").arg(missing.toString()));
    return {};
}

DbResult checkWriteAccess(QSqlDatabase& db, const QString& uri)
{
    // One round trip: every connection of every PC asks this.
    QVariant writableValue;
    const DbResult result =
        run(db,
            QStringLiteral(
                "SELECT pg_catalog.current_setting('transaction_read_only') OPERATOR(pg_catalog.=) 'off' "
                "AND pg_catalog.bool_and(pg_catalog.has_table_privilege('public.' || t, p)) FROM %1 "
                "CROSS JOIN (VALUES ('INSERT'), ('UPDATE'), ('DELETE')) AS privileges(p)")
                .arg(tableList()),
            &writableValue);
    if (!result.ok())
        return result;
    const bool writable = writableValue.toBool();
    if (!writable)
        return DbResult::failure(DbError::ReadOnly,
                                 QStringLiteral("Cannot open '%1' for writing: the user may only read it.")
                                     .arg(Postgres::displayUri(uri)));
    return {};
}

DbResult connectFailure(const QString& uri, const QSqlError& error)
{
    const QString text = error.text().trimmed();
    if (text.contains(QLatin1String("password authentication failed")) ||
        text.contains(QLatin1String("authentication failed")) ||
        text.contains(QLatin1String("no password")) || text.contains(QLatin1String("no pg_hba.conf entry")) ||
        text.contains(QLatin1String("role \"")))
        return DbResult::failure(
            DbError::NotOurDatabase,
            QStringLiteral("The server refused the login to '%1': %2").arg(Postgres::displayUri(uri), text));
    return DbResult::failure(
        DbError::FileNotFound,
        QStringLiteral("Could not reach the database '%1': %2").arg(Postgres::displayUri(uri), text));
}

} // namespace

namespace Postgres {

bool isServerUri(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString displayUri(const QString& uri)
{
    QUrl url(uri);
    if (!url.isValid())
        return QStringLiteral("(invalid database address)");
    url.setPassword(QString());
    return url.toString();
}

DbResult open(const QString& uri, const QString& name, bool createIfEmpty)
{
    const QUrl url(uri);
    if (!url.isValid() || url.path().size() < 2)
        return DbResult::failure(DbError::FileNotFound,
                                 QStringLiteral("'%1' is not a database address "
                                                "(postgresql://user:password@host:port/database).")
                                     .arg(displayUri(uri)));
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name);
    if (!db.isValid())
        return DbResult::failure(DbError::FileNotFound,
                                 QStringLiteral("The PostgreSQL driver (QPSQL) is not installed."));
    db.setHostName(url.host().isEmpty() ? QStringLiteral("localhost") : url.host());
    if (url.port() > 0)
        db.setPort(url.port());
    db.setDatabaseName(url.path().mid(1));
    if (!url.userName().isEmpty())
        db.setUserName(url.userName());
    if (!url.password().isEmpty())
        db.setPassword(url.password());
    QStringList options = {QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds)};
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // Spaces and quotes would break the option list the driver builds.
        if (key.contains(QRegularExpression(QStringLiteral("[^a-z_]"))) || value.contains(u' ') ||
            value.contains(u';') || value.contains(u'\''))
            return DbResult::failure(
                DbError::FileNotFound,
                QStringLiteral("Unusable option '%1' in the database address.").arg(key));
        options << key + u'=' + value;
    }
    db.setConnectOptions(options.join(u';'));
    if (!db.open())
        return connectFailure(uri, db.lastError());
    DbResult result = run(db, QStringLiteral("SET search_path TO public, pg_catalog"));
    if (result.ok())
        result = run(db, QStringLiteral("SET client_min_messages TO warning"));
    if (result.ok())
        result = checkIdentity(db, uri, createIfEmpty);
    if (result.ok())
        result = checkWriteAccess(db, uri);
    if (result.ok()) {
        addMissingGuards(db);
        // Likewise the fields added since; a user who may not add them finds the point queries failing.
        if (const QStringList later = laterFieldStatements(db, PostgresEngine().textType()); !later.isEmpty())
            runInTransaction(db, later);
    }
    return result;
}

DbResult fromSqlError(const QSqlError& error)
{
    // The server's message without its severity, context lines and state code.
    QString description = error.databaseText().section(u'\n', 0, 0).trimmed();
    for (const QLatin1String severity : {QLatin1String("ERROR:"), QLatin1String("FATAL:")}) {
        if (description.startsWith(severity))
            description = description.mid(severity.size()).trimmed();
    }
    if (description.isEmpty())
        description = error.text().trimmed();
    if (description.isEmpty())
        description = QStringLiteral("Unknown database error.");
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505"))
        return DbResult::failure(DbError::Duplicate,
                                 QStringLiteral("The value is already stored: ") + description);
    if (state == QLatin1String("P0002"))
        return DbResult::failure(DbError::NoCurrentRecord, description);
    if (state == QLatin1String("42501") || state == QLatin1String("25006"))
        return DbResult::failure(DbError::ReadOnly, description);
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return DbResult::failure(DbError::InUse, description);
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("3D000") ||
        state.startsWith(QLatin1String("57P")))
        return DbResult::failure(DbError::FileNotFound, description);
    if (state.startsWith(QLatin1String("28")))
        return DbResult::failure(DbError::NotOurDatabase, description);
    return DbResult::failure(DbError::General, description);
}

DbResult lockKey(const QSqlDatabase& db, const QString& key)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtextextended(?, 0))"));
    query.addBindValue(key);
    if (!query.exec())
        return fromSqlError(query.lastError());
    return {};
}

DbResult continueCounters(const QSqlDatabase& db)
{
    for (const TableShape& table : expectedTables()) {
        const bool ownKey = table.name == QLatin1String("clubs") || table.name == QLatin1String("flyerlist");
        const QString key = ownKey ? table.fields.first().toLower() : QStringLiteral("rowid");
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                       "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                            .arg(table.name, key)))
            return fromSqlError(query.lastError());
    }
    return {};
}

DbResult compact(const QSqlDatabase& db)
{
    for (const TableShape& table : expectedTables()) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("VACUUM (ANALYZE) ") + table.name))
            return fromSqlError(query.lastError());
    }
    return {};
}

DbResult reindex(const QSqlDatabase& db)
{
    for (const TableShape& table : expectedTables()) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("REINDEX TABLE ") + table.name))
            return fromSqlError(query.lastError());
    }
    return {};
}

} // namespace Postgres

const DatabaseEngine& postgresEngine()
{
    static const PostgresEngine engine;
    return engine;
}

DbResult PostgresEngine::open(const QString& location, const QString& name, bool createIfMissing) const
{
    return Postgres::open(location, name, createIfMissing);
}

DbResult PostgresEngine::openUnregistered(const QString& location, const QString& name, DatabaseDetail::Hold,
                                          bool) const
{
    // The server keeps other PCs' connections beside upkeep, and its pages are its own business.
    return Postgres::open(location, name, false);
}

DbResult PostgresEngine::mapError(const QSqlError& error) const
{
    return Postgres::fromSqlError(error);
}

QString PostgresEngine::rowIdColumn() const
{
    return kRowIdColumn;
}

DbResult PostgresEngine::begin(const QSqlDatabase& db, bool) const
{
    // Writers wait for each other row by row and through lockKey.
    return run(db, QStringLiteral("BEGIN"));
}

DbResult PostgresEngine::step(const QSqlDatabase& db, const std::function<DbResult()>& statement,
                              bool& transactionLost) const
{
    // A failed statement spoils the whole transaction unless a savepoint catches it.
    DbResult status = run(db, QStringLiteral("SAVEPOINT cvx_step"));
    if (!status.ok()) {
        transactionLost = true;
        return status;
    }
    status = statement();
    if (!status.ok() && !run(db, QStringLiteral("ROLLBACK TO SAVEPOINT cvx_step")).ok())
        transactionLost = true;
    if (!run(db, QStringLiteral("RELEASE SAVEPOINT cvx_step")).ok())
        transactionLost = true;
    return status;
}

DbResult PostgresEngine::admitOrphanBirds(const QSqlDatabase& db) const
{
    return run(db, QStringLiteral("SET LOCAL corvex.copying = 'on'"));
}

DbResult PostgresEngine::commit(const QSqlDatabase& db, bool) const
{
    // A server ends a transaction in which a statement failed with a rollback that reports success.
    DbResult result = run(db, QStringLiteral("SELECT 1"));
    if (result.ok())
        result = run(db, QStringLiteral("COMMIT"));
    if (!result.ok())
        run(db, QStringLiteral("ROLLBACK"));
    return result;
}

DbResult PostgresEngine::lockKey(const QSqlDatabase& db, const QString& key) const
{
    return Postgres::lockKey(db, key);
}

DbResult PostgresEngine::continueCounters(const QSqlDatabase& db) const
{
    return Postgres::continueCounters(db);
}

DbResult PostgresEngine::compactInPlace(const QSqlDatabase& db) const
{
    return Postgres::compact(db);
}

DbResult PostgresEngine::reindex(const QSqlDatabase& db) const
{
    return Postgres::reindex(db);
}
