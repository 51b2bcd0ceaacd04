#include "database/database_messages.h"
#include "testing/scripted_dialogs.h"

#include <gtest/gtest.h>

TEST(DatabaseMessages, UnavailableTextsAreExact)
{
    const QString tail = QStringLiteral("\r\nFunctions that access the DataBase are disabled!!!");
    const QString head = QStringLiteral("The file 'corvexdata.db' is not accessable!\r\n\r\n");
    const std::pair<int, QString> cases[] = {
        {3024, "Make sure that 'corvexdata.db' is in the\r\n'/home/ann/.local/share/Corvex'\r\nfolder \r\n"},
        {3031, "An incorrect version of the database is detected\r\n"},
        {3049,
         "The database file is damaged.\r\nChoose Repair Database in the Options menu: it saves what can "
         "still be read\r\nand keeps the damaged file beside the repaired one.\r\n"},
        {3051, "Make sure the Read Only Property is NOT checked\r\n"},
        {3356, "Database already open!\r\nPlease close all data entry forms and try again.\r\n"},
        {3000, "Reason unknown ! Error # 3000\r\nCall Halvard Electronics to report this error"}};
    for (const auto& [code, reason] : cases)
        EXPECT_EQ(databaseErrorText(code, QStringLiteral("/home/ann/.local/share/Corvex")),
                  head + reason + tail);

    ScriptedDialogs dialogs;
    ShowDatabaseError(dialogs, DbResult::failure(DbError::NotOurDatabase, QStringLiteral("no")),
                      QStringLiteral("/home/ann/corvexdata.db"));
    EXPECT_EQ(dialogs.lines(),
              QStringList{"[ CORVEX Database Unavailable] " + databaseErrorText(3031, "/home/ann")});
    EXPECT_EQ(dialogs.log().at(0).box.icon, Dialogs::Icon::Critical);

    // A server is named, without its password, with the reason it gave.
    EXPECT_EQ(databaseErrorText(
                  DbResult::failure(DbError::NotOurDatabase, QStringLiteral("The server refused the login.")),
                  QStringLiteral("postgresql://ann:secret@club.example:5432/corvex")),
              "The database server 'postgresql://ann@club.example:5432/corvex' is not accessable!\r\n\r\n"
              "The server refused the login.\r\n" +
                  tail);
}

TEST(DatabaseMessages, GeneralReportCountsPerWindow)
{
    ErrorReport clubs;
    ErrorReport flyers;
    const QString second = QStringLiteral("\r\nPlease notify Halvard Electronics USA of this ERROR");
    EXPECT_EQ(clubs.next(QStringLiteral("Disk full"), 3000), QStringLiteral("Disk full #:3000.1") + second);
    EXPECT_EQ(clubs.next({3260, QStringLiteral("Locked")}), QStringLiteral("Locked #:3260.2") + second);
    EXPECT_EQ(flyers.next(QStringLiteral("Disk full"), 3000), QStringLiteral("Disk full #:3000.1") + second);
    // Another PC holding the database longer than the busy timeout is no fault to report.
    ScriptedDialogs dialogs;
    flyers.show(dialogs, DbResult::failure(DbError::InUse, QStringLiteral("database is locked")));
    EXPECT_EQ(dialogs.texts(), QStringList{kDatabaseInUseText});
}
