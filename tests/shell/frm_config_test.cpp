#include "shell/frm_config.h"
#include "shell/frm_main.h"
#include "shell_fixture.h"
#include "support/find_child.h"
#include "support/simulated_clock.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Keys as the user types them, through the widget's own key handling.
void keyClick(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void keyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        keyClick(widget, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : 0, QString(c));
}

class FrmConfigTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        makeContext();
        window = std::make_unique<frmMain>(*context);
        context->mainWindow = window.get();
        config = new frmConfig(*context);
        context->configWindow = config;
        config->show();
    }
    void TearDown() override
    {
        window.reset();
        context.reset();
    }

    QString stored(const QString& key) { return context->settings.read(key, "<absent>"); }

    std::unique_ptr<frmMain> window;
    frmConfig* config = nullptr;
};

TEST_F(FrmConfigTest, FirstRunShowsTheDefaults)
{
    EXPECT_EQ(config->windowTitle(), "Configuration/Set-Up");
    auto* combo = findChildOrFail<QComboBox>(config, "Combo1");
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"AU", "CA", "CU", "IF", "MX", "NP", "US"}));
    EXPECT_EQ(combo->currentText(), "AU");
    EXPECT_EQ(findChildOrFail<QLineEdit>(config, "concrs")->text(), "0000");
    EXPECT_EQ(findChildOrFail<QLineEdit>(config, "combn")->text(), "00");
    EXPECT_EQ(findChildOrFail<QLineEdit>(config, "cmbname")->text(), "Default");
    EXPECT_EQ(findChildOrFail<QLineEdit>(config, "txtComPort")->text(), "1");
    EXPECT_EQ(findChildOrFail<QPushButton>(config, "save_config")->text(), "Save");
    EXPECT_TRUE(findChildOrFail<QComboBox>(config, "cboComDevice")->isEditable());
    EXPECT_EQ(window->windowTitle(), "Corvex     Concourse = 0000 Combine = 00");
}

TEST_F(FrmConfigTest, ClosingStoresTypedCodesPaddedAndInCapitals)
{
    auto* concrs = findChildOrFail<QLineEdit>(config, "concrs");
    auto* combn = findChildOrFail<QLineEdit>(config, "combn");
    auto* cmbname = findChildOrFail<QLineEdit>(config, "cmbname");
    ASSERT_TRUE(concrs && combn && cmbname);
    concrs->clear();
    keyClicks(concrs, "ab");
    combn->clear();
    keyClicks(combn, "7");
    cmbname->clear();
    keyClicks(cmbname, "Twenty-five characters!!!");
    EXPECT_EQ(cmbname->text(), "Twenty-five characte") << "the field takes 20 characters";
    EXPECT_EQ(context->config.concourse, "ab") << "other parts read the live fields";

    config->close(); // the close box: no Save
    EXPECT_EQ(stored("Concourse"), "AB00");
    EXPECT_EQ(stored("Combine"), "70");
    EXPECT_EQ(stored("CombineName"), "Twenty-five characte");
    EXPECT_EQ(concrs->text(), "AB00") << "loaded again from the store";
    EXPECT_EQ(window->windowTitle(), "Corvex     Concourse = AB00 Combine = 70");
}

TEST_F(FrmConfigTest, EmptyCombineNameIsStoredAsDefault)
{
    findChildOrFail<QLineEdit>(config, "cmbname")->clear();
    config->close();
    EXPECT_EQ(stored("CombineName"), QStringLiteral("Default") + QString(13, ' '));
}

TEST_F(FrmConfigTest, FieldsRefuseKeysOutsideTheirSets)
{
    auto* port = findChildOrFail<QLineEdit>(config, "txtComPort");
    auto* concrs = findChildOrFail<QLineEdit>(config, "concrs");
    auto* combo = findChildOrFail<QComboBox>(config, "Combo1");
    ASSERT_TRUE(port && concrs && combo);
    port->clear();
    keyClicks(port, "a1-b2x3");
    EXPECT_EQ(port->text(), "12");
    concrs->clear();
    keyClicks(concrs, "a-_ 9Z");
    EXPECT_EQ(concrs->text(), "a_9Z");

    keyClicks(combo, "US");
    keyClick(combo, Qt::Key_Down);
    keyClick(combo, Qt::Key_End);
    EXPECT_EQ(combo->currentText(), "AU") << "a code can only be picked from the list";
}

TEST_F(FrmConfigTest, SaveClosesAnOpenPortAndAppliesTheNewDevice)
{
    SimulatedClock first;
    SimulatedClock second;
    ASSERT_TRUE(first.started() && second.started());
    context->port.setDevicePath(first.devicePath());
    ASSERT_EQ(context->port.open(), SerialPort::OpenResult::Opened);

    auto* device = findChildOrFail<QComboBox>(config, "cboComDevice");
    auto* portField = findChildOrFail<QLineEdit>(config, "txtComPort");
    ASSERT_TRUE(device && portField);
    device->setCurrentText(second.devicePath()); // a pty is never listed: typed
    portField->setText("4");
    findChildOrFail<QPushButton>(config, "save_config")->click();

    EXPECT_FALSE(context->port.isOpen());
    EXPECT_FALSE(config->isVisible());
    EXPECT_EQ(context->port.deviceName(), second.devicePath());
    EXPECT_EQ(context->port.portNumber(), 4);
    EXPECT_EQ(stored("ComDevice"), second.devicePath());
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
    EXPECT_EQ(dialogs.texts(), QStringList{InvalidDatabaseServerMessage("postgres//db.club/corvex")});
}

TEST_F(FrmConfigTest, ClosingWithAnInvalidPortNumberWarnsAndKeepsTheOldTitle)
{
    findChildOrFail<QLineEdit>(config, "txtComPort")->clear();
    findChildOrFail<QLineEdit>(config, "concrs")->setText("12");
    config->close();
    // Saving sets the title from the fields; loading again stops at the port number.
    EXPECT_EQ(window->windowTitle(), "Corvex     Concourse = 12 Combine = 00");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts().first(),
              "Invalid comport number\r\nCheck to see that the Corvex is connected and turned on.");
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
