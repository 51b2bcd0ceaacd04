#include "shell/frm_config.h"
#include "shell_fixture.h"
#include "support/find_child.h"
#include "support/simulated_clock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
class FrmConfigTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        makeMainWindow();
        config = new frmConfig(*context);
        context->configWindow = config;
        config->show();
    }

    QString stored(const QString& key) { return context->settings.read(key, "<absent>"); }

    frmConfig* config = nullptr;
};

TEST_F(FrmConfigTest, FirstRunShowsTheDefaults)
{
    EXPECT_EQ(config->windowTitle(), "Configuration/Set-Up");
    auto* combo = findChildOrFail<QComboBox>(config, "Combo1");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->itemText(0) + combo->itemText(6), "AUUS");
    const ConfigValues shown = config->fields();
    EXPECT_EQ(
        QStringList({shown.nationalOrg, shown.concourse, shown.combine, shown.combineName, shown.comPort}),
        (QStringList{"AU", "0000", "00", "Default", "1"}));
    EXPECT_EQ(context->port.portNumber(), 1);
    EXPECT_EQ(window->windowTitle(), "Corvex     Concourse = 0000 Combine = 00");
    EXPECT_TRUE(dialogs.log().empty());
}

// Typed as the user types: each field takes its own keys; the organisation is picked from the list (arrows,
// F4, a code's first letter), never typed; Enter saves, and Escape closes, which stores the fields too.
TEST_F(FrmConfigTest, KeyboardFiltersPicksSavesAndCloses)
{
    auto* port = findChildOrFail<QLineEdit>(config, "txtComPort");
    auto* concrs = findChildOrFail<QLineEdit>(config, "concrs");
    auto* combn = findChildOrFail<QLineEdit>(config, "combn");
    auto* cmbname = findChildOrFail<QLineEdit>(config, "cmbname");
    auto* combo = findChildOrFail<QComboBox>(config, "Combo1");
    ASSERT_TRUE(port && concrs && combn && cmbname && combo);
    port->clear();
    QTest::keyClicks(port, "a1-b2x3");
    EXPECT_EQ(port->text(), "12");
    concrs->clear();
    QTest::keyClicks(concrs, "a-_ 9Z");
    EXPECT_EQ(concrs->text(), "a_9Z");
    EXPECT_EQ(context->config.concourse, "a_9Z") << "other parts read the live fields";
    cmbname->clear();
    QTest::keyClicks(cmbname, "Twenty-five characters!!!");
    EXPECT_EQ(cmbname->text(), "Twenty-five characte");

    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "CA");
    QTest::keyClicks(combo, "u");
    EXPECT_EQ(combo->currentText(), "US");
    QTest::keyClick(combo, Qt::Key_F4);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    EXPECT_FALSE(combo->isEditable());

    QTest::keyClick(concrs, Qt::Key_Return);
    EXPECT_FALSE(config->isVisible());
    EXPECT_EQ(stored("NationalOrg"), "US");
    EXPECT_EQ(stored("Concourse"), "A_9Z");
    EXPECT_EQ(stored("CombineName"), "Twenty-five characte");
    EXPECT_EQ(concrs->text(), "A_9Z") << "loaded again from the store";

    config->show();
    combn->clear();
    QTest::keyClicks(combn, "7");
    QTest::keyClick(port, Qt::Key_Escape);
    EXPECT_FALSE(config->isVisible());
    EXPECT_EQ(stored("Combine"), "70");
    EXPECT_EQ(window->windowTitle(), "Corvex     Concourse = A_9Z Combine = 70");
}

TEST_F(FrmConfigTest, SaveClosesAnOpenPortAndAppliesTheNewDevice)
{
    SimulatedClock first;
    ASSERT_TRUE(first.started());
    context->port.setDevicePath(first.devicePath());
    const QString second = "/dev/ttyUSB3"; // a device not listed is typed
    ASSERT_EQ(context->port.open(), SerialPort::OpenResult::Opened);

    auto* device = findChildOrFail<QComboBox>(config, "cboComDevice");
    auto* portField = findChildOrFail<QLineEdit>(config, "txtComPort");
    ASSERT_TRUE(device && portField);
    device->setCurrentText(second);
    portField->setText("4");
    findChildOrFail<QPushButton>(config, "save_config")->click();

    EXPECT_FALSE(context->port.isOpen());
    EXPECT_FALSE(config->isVisible());
    EXPECT_EQ(context->port.deviceName(), second);
    EXPECT_EQ(context->port.portNumber(), 4);
    EXPECT_EQ(stored("ComDevice"), second);
    EXPECT_EQ(stored("ComPorts"), "4");
}

TEST_F(FrmConfigTest, DatabaseServerIsStoredAndAPasswordKeepsTheSettingsPrivate)
{
    auto* server = findChildOrFail<QLineEdit>(config, "txtDatabaseServer");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->text(), "");
    EXPECT_EQ(server->placeholderText(), "the database file on this PC");

    server->setText("  postgresql://corvex@db.club:5432/corvex ");
    findChildOrFail<QPushButton>(config, "save_config")->click();
    EXPECT_EQ(stored("DatabaseServer"), "postgresql://corvex@db.club:5432/corvex");

    const QString file = context->settings.fileName();
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    config->show();
    server->setText("postgresql://corvex:secret@db.club/corvex");
    config->close();
    EXPECT_EQ(stored("DatabaseServer"), "postgresql://corvex:secret@db.club/corvex");
    EXPECT_FALSE(QFile::permissions(file) & others);
    // Later saves write the file anew; it stays private.
    config->show();
    findChildOrFail<QLineEdit>(config, "concrs")->setText("77");
    config->close();
    EXPECT_EQ(stored("Concourse"), "7700");
    EXPECT_FALSE(QFile::permissions(file) & others);

    frmConfig reopened(*context);
    EXPECT_EQ(findChildOrFail<QLineEdit>(&reopened, "txtDatabaseServer")->text(),
              "postgresql://corvex:secret@db.club/corvex");
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // A path or a mistyped address would be opened as a file at the next start: refused, the old one kept.
    config->show();
    server->setText("postgres//db.club/corvex");
    config->close();
    EXPECT_EQ(stored("DatabaseServer"), "postgresql://corvex:secret@db.club/corvex");
    EXPECT_EQ(dialogs.texts(), QStringList{invalidDatabaseServerMessage("postgres//db.club/corvex")});
}

} // namespace

namespace {
class FrmConfigOverrideTest : public ShellTest {};

TEST_F(FrmConfigOverrideTest, PortOptionHoldsUntilAnotherDeviceIsSaved)
{
    makeContext("/dev/pts/77");
    auto* config = new frmConfig(*context);
    context->configWindow = config;
    EXPECT_EQ(context->port.deviceName(), "/dev/pts/77");

    config->close(); // nothing changed: the run keeps the device of the command line
    EXPECT_EQ(context->port.deviceName(), "/dev/pts/77");
    EXPECT_EQ(context->settings.read("ComDevice", "<absent>"), "") << "the option is never stored";

    config->show();
    findChildOrFail<QComboBox>(config, "cboComDevice")->setCurrentText("/dev/ttyUSB3");
    findChildOrFail<QPushButton>(config, "save_config")->click();
    EXPECT_EQ(context->port.deviceName(), "/dev/ttyUSB3");
    EXPECT_EQ(context->settings.read("ComDevice", {}), "/dev/ttyUSB3");
}
} // namespace
