/*
 * Holds four small pages, each wrapping one or a few driver commands. The clearing page routes its
 * three buttons through Clear, which asks for Yes before running the command in RunFrame. The
 * drawer page passes its spin value as DrawerNumber. The authorisation page sends the typed key to
 * be written or rewritten, or resets it. The reboot page only calls RebootKKT.
 */
#include "testbench/pages/service/ServiceCommands.h"

#include "common/MessageBox.h"
#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <climits>

KASSIO_PAGE_FACTORY(TfmResetSettings)
KASSIO_PAGE_FACTORY(TfmCashDrawer)
KASSIO_PAGE_FACTORY(TfmAuthKey)
KASSIO_PAGE_FACTORY(TfmReboot)

TfmResetSettings::TfmResetSettings(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Обнуление"));
    TPageForm form(this);
    form.Group({});
    form.RowButton("btnResetSettings", KassioTest::tr("Технологическое обнуление"), QStringLiteral("ResetSettings"))
        .Click([this] { Clear(KassioTest::tr("Технологическое обнуление"), &TKassio::ResetSettings); });
    form.RowButton("btnResetSummary", KassioTest::tr("Общее гашение"), QStringLiteral("ResetSummary")).Click([this] {
        Clear(KassioTest::tr("Общее гашение"), &TKassio::ResetSummary);
    });
    form.RowButton("btnInitEEPROM", KassioTest::tr("Инициализировать EEPROM"), QStringLiteral("InitEEPROM")).Click([this] {
        Clear(KassioTest::tr("Инициализировать EEPROM"), &TKassio::InitEEPROM);
    });
    form.Note(KassioTest::tr("(для Белорусского ФР)"));
}

// A clearing wipes settings or sums the register cannot get back: one click
// on the wrong button of a test bench should not cost them.
void TfmResetSettings::Clear(const QString &caption, int (TKassio::*method)())
{
    // No is the default button, so pressing Enter declines; only an explicit Yes goes on to the
    // command.
    if (ShowMessage(this, TMessageKind::Warning, caption, KassioTest::tr("Вы уверены?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The method pointer is captured by value, so the frame runs the command of the button that
    // was pressed.
    RunFrame([method] { (Driver()->*method)(); });
}

TfmCashDrawer::TfmCashDrawer(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Денежный ящик"));
    TPageForm form(this);
    form.Fields();
    // The range covers the whole int, so the page itself rejects no drawer number.
    seDrawerNumber = form.Spin("seDrawerNumber", KassioTest::tr("Номер денежного ящика:"), INT_MIN, INT_MAX, 0);
    seDrawerNumber->setToolTip(QStringLiteral("DrawerNumber"));
    form.Buttons();
    form.Button("btnOpenDrawer", KassioTest::tr("Открыть денежный ящик"), QStringLiteral("OpenDrawer")).Call([this] {
        Driver()->DrawerNumber = seDrawerNumber->value();
        Driver()->OpenDrawer();
    });
}

TfmAuthKey::TfmAuthKey(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Авторизация"));
    TPageForm form(this);
    form.Fields();
    edtAuthKey = form.Edit("edtAuthKey", KassioTest::tr("Ключ авторизации (HEX, 16 байт):")).Hint(QStringLiteral("AuthKey"));
    form.Buttons();
    // A key the register took is not left on screen; a refused one stays for correction.
    form.Button("btnWriteAuthKey", KassioTest::tr("Записать ключ авторизации"), QStringLiteral("WriteAuthKey")).Call([this] {
        // The key goes to the driver as typed; this page checks neither its length nor its hex
        // digits.
        Driver()->AuthKey = edtAuthKey->text();
        if (Driver()->WriteAuthKey() == 0)
            edtAuthKey->clear();
    });
    form.Button("btnRewriteAuthKey", KassioTest::tr("Перезаписать ключ авторизации"), QStringLiteral("RewriteAuthKey"))
        .Call([this] {
            Driver()->AuthKey = edtAuthKey->text();
            if (Driver()->RewriteAuthKey() == 0)
                edtAuthKey->clear();
        });
    // Resetting needs no input, so this lambda captures nothing.
    form.Button("btnResetAuthKey", KassioTest::tr("Сбросить ключ авторизации"), QStringLiteral("ResetAuthKey")).Call([] {
        Driver()->ResetAuthKey();
    });
}

TfmReboot::TfmReboot(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Перезагрузка"));
    TPageForm form(this);
    form.Buttons();
    form.Button("btnRebootKKT", KassioTest::tr("Перезагрузить ККТ"), QStringLiteral("RebootKKT")).Call([] {
        Driver()->RebootKKT();
    });
}
