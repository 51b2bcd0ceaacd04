#include "platform/device_serial_port.h"
#include "settings/configuration.h"
#include "settings/port_settings.h"
#include "settings/settings_store.h"
#include "shell_fixture.h"

#include <QFile>

namespace {
class ConfigurationTest : public ShellTest {
protected:
    QString settingsFile() const { return dir.filePath("Corvex.conf"); }

    DeviceSerialPort port;
};

TEST_F(ConfigurationTest, StoredFormsOfEdgeValues)
{
    EXPECT_EQ(configTitle("ab1x", "c7"), "Corvex     Concourse = AB1X Combine = C7");
    EXPECT_EQ(storedConcourse("12"), "1200");
    EXPECT_EQ(storedConcourse("abcdef"), "ABCD");
    EXPECT_EQ(storedCombine(QString()), "00");
    EXPECT_EQ(storedCombineName(QString()), QStringLiteral("Default") + QString(13, ' '));
    EXPECT_EQ(storedCombineName("Été Combine"), QStringLiteral("Été Combine") + QString(9, ' '));
    EXPECT_EQ(storedCombineName(QString(25, 'x')), QString(20, 'x'));
    EXPECT_EQ(portNumberFromText("3x"), 3);
    EXPECT_GT(portNumberFromText("99999999999999999999"), 99);
    EXPECT_FALSE(isValidPortNumber(0));
    EXPECT_TRUE(isValidPortNumber(1));
    EXPECT_TRUE(isValidPortNumber(99));
    EXPECT_FALSE(isValidPortNumber(100));
}

TEST_F(ConfigurationTest, NothingStoredGivesTheDefaults)
{
    ConfigValues v;
    EXPECT_EQ(LoadSettings(SettingsStore(settingsFile()), port, dialogs, v), configTitle("0000", "00"));
    EXPECT_EQ(QStringList({v.nationalOrg, v.concourse, v.combine, v.combineName, v.comPort}),
              (QStringList{"AU", "0000", "00", "Default", "1"}));
    EXPECT_EQ(port.portNumber(), 1);
}

TEST_F(ConfigurationTest, StoredValuesAreShownAsStoredAndKeysIgnoreCase)
{
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Config]\ncomports=7\nCOMBINENAME=\"Lakes               \"\nconcourse=ab12\n");
    }
    SettingsStore store(settingsFile());
    ConfigValues values;
    const auto title = LoadSettings(store, port, dialogs, values);
    EXPECT_EQ(QStringList({values.comPort, values.combineName, values.concourse}),
              (QStringList{"7", "Lakes" + QString(15, ' '), "ab12"}));
    EXPECT_EQ(port.portNumber(), 7);
    EXPECT_EQ(*title, "Corvex     Concourse = AB12 Combine = 00");

    // Written as "ComPorts", it is still the one entry read as "Comports".
    values.comPort = "9";
    SaveSettings(store, dialogs, values);
    SettingsStore reread(settingsFile());
    EXPECT_EQ(reread.read("Comports", {}), "9");
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count("omports=", Qt::CaseInsensitive), 1);
}

TEST_F(ConfigurationTest, InvalidPortNumberShowsTheMessageAndNoTitleUnlessADeviceIsGiven)
{
    for (const QString& stored : {QStringLiteral("0"), QStringLiteral(""), QStringLiteral("x1")}) {
        SettingsStore store(settingsFile());
        ASSERT_TRUE(store.write("ComPorts", stored));
        dialogs.clearLog();
        ConfigValues values;
        EXPECT_FALSE(LoadSettings(store, port, dialogs, values).has_value()) << stored.toStdString();
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Invalid comport number" + stored +
                              "\r\nCheck to see that the Corvex is connected and turned on."});
    }
    // A device given on the command line takes the place of the invalid number, silently.
    dialogs.clearLog();
    ConfigValues values;
    EXPECT_TRUE(LoadSettings(SettingsStore(settingsFile()), port, dialogs, values, "/dev/pts/9").has_value());
    EXPECT_EQ(port.deviceName(), "/dev/pts/9");
    EXPECT_TRUE(dialogs.log().empty());
}

TEST_F(ConfigurationTest, DatabaseServerIsStoredAndAPasswordKeepsTheSettingsPrivate)
{
    SettingsStore store(settingsFile());
    SaveSettings(store, dialogs, ConfigValues{});
    ASSERT_TRUE(
        QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const QString server = "postgresql://corvex:secret@db.club/corvex";
    EXPECT_TRUE(saveDatabaseServer(store, dialogs, "  " + server + " "));
    SaveSettings(store, dialogs, ConfigValues{}); // a later save writes the file anew
    EXPECT_EQ(store.read("DatabaseServer", {}), server);
    EXPECT_FALSE(QFile::permissions(settingsFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // A path or a mistyped address would be opened as a file at the next start: refused, the old one kept.
    EXPECT_FALSE(saveDatabaseServer(store, dialogs, "postgres//db.club/corvex"));
    EXPECT_EQ(store.read("DatabaseServer", {}), server);
    EXPECT_EQ(dialogs.texts(), QStringList{invalidDatabaseServerMessage("postgres//db.club/corvex")});
}

TEST_F(ConfigurationTest, WriteFailureStopsAndReports)
{
    // A settings file that cannot be created, even by root.
    SettingsStore store("/proc/corvex-no-such/Corvex.conf");
    SaveSettings(store, dialogs, ConfigValues{"CA", "1", "2", "x", "4", {}});
    ASSERT_EQ(dialogs.texts().size(), 1) << "one message, the remaining keys are not tried";
    EXPECT_TRUE(dialogs.texts().first().startsWith("Error "));
    EXPECT_TRUE(dialogs.texts().first().endsWith("Cannot write configuration settings."));
}
} // namespace
