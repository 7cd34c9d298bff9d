/*
 * Wizard page for the register's factory serial number. FormShow reads the stored serial; a serial
 * with any non-'0' character counts as entered and is shown read-only. The event filter limits
 * typed characters and treats Enter as the end of a scan whose third ';' field is the serial. Next
 * writes the serial only if the register still has none, then names the X5 parameters page or the
 * client type page.
 */
#include "wizard/registration/EnterSerial.h"
#include "wizard/device/WizardDriver.h"
#include "wizard/registration/DataPageForm.h"
#include "wizard/registration/KKTParamsX5.h"
#include "wizard/registration/SelectClientType.h"
#include "wizard/shell/Controller.h"
#include "wizard/shell/WizardMessages.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

QString readSerial()
{
    TKassio &d = WizardDriver();
    CheckResult(d.ReadSerialNumber());
    return d.SerialNumber;
}

// Accepts '-', ';', digits, upper-case Latin letters and code points 97 to 255, which includes
// lower-case Latin letters.
bool acceptedSerialChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u';' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= 97 && u <= 255);
}

} // namespace

// Empty or all-zero text, for example "0000000000", counts as not entered.
bool IsSerialEntered(const QString &serial)
{
    for (QChar c : serial)
        if (c != u'0')
            return true;
    return false;
}

TfmEnterSerial::TfmEnterSerial() : TParamPage(QStringLiteral("Введите заводской номер"))
{
    auto *form = new QFormLayout(this);
    edtSerial = AddFormEdit(form, "edtSerial", QStringLiteral("Заводской номер:"), 20);
    edtSerial->installEventFilter(this);
    lblSerialEntered = AddFormLabel(form, "lblSerialEntered",
                                    QStringLiteral("Заводской номер уже введен. Нажмите \"Далее\""));
    lblSerialEntered->hide();
}

void TfmEnterSerial::FormShow()
{
    TDisconnectOnExit disconnect;
    const QString serial = readSerial();
    // Kept for Next, which writes only when this is false.
    FEntered = IsSerialEntered(serial);
    lblSerialEntered->setVisible(FEntered);
    if (FEntered)
        edtSerial->setText(serial);
    SetEditEnabled(edtSerial, !FEntered);
}

void TfmEnterSerial::TakeScannedField()
{
    // Example: "X;Y;123456" keeps "123456". Text with two or fewer fields is left as typed.
    const QStringList fields = edtSerial->text().split(u';');
    if (fields.size() > 2)
        edtSerial->setText(fields.at(2));
}

bool TfmEnterSerial::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edtSerial || event->type() != QEvent::KeyPress)
        return TParamPage::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        TakeScannedField();
        edtSerial->end(false);
        return true; // a scanner's Enter must not press next
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString text = key->text();
    // Keys without a printable character (moves, shortcuts) keep their usual meaning.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // One rejected character drops the whole key press, since returning true filters the event
    // out.
    for (QChar c : text)
        if (!acceptedSerialChar(c))
            return true;
    return false;
}

void TfmEnterSerial::Next()
{
    TController &c = Controller();
    // With a serial already present or an empty edit, nothing is written and the page still moves
    // on.
    if (!FEntered && !edtSerial->text().isEmpty()) {
        TDisconnectOnExit disconnect;
        TakeScannedField();
        const QString current = readSerial();
        if (IsSerialEntered(current)) {
            // Entered meanwhile (another program, another wizard): never overwrite it.
            WizardMessage(this, TMessageKind::Critical, QStringLiteral("Заводской номер уже введен!\r\n") + current,
                          QMessageBox::Ok, QMessageBox::NoButton, QStringLiteral("Внимание"));
        } else {
            TKassio &d = WizardDriver();
            // Holds the edit's text after TakeScannedField has cut a scanned string down.
            d.SerialNumber = edtSerial->text();
            CheckResult(d.SetSerialNumber());
            WizardMessage(this, TMessageKind::Information,
                          QStringLiteral("Заводской номер успешно введен!\r\nПерезагрузите устройство"));
        }
    }
    // X5Mode alone decides which page follows.
    if (c.X5Mode)
        c.SetNext<TfmKKTParamsX5>();
    else
        c.SetNext<TfmSelectClientType>();
}
