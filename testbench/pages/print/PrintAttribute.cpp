/*
 * Prints register attributes: the spin box number and the memo's text go into the driver's
 * AttributeNumber and AttributeValue before PrintAttribute. A second button walks numbers 0 to 255
 * with a single space as the value.
 */
#include "testbench/pages/print/PrintAttribute.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QPlainTextEdit>
#include <QSpinBox>

KASSIO_PAGE_FACTORY(TfmPrintAttribute)

TfmPrintAttribute::TfmPrintAttribute(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Реквизиты"));
    TPageForm form(this);
    form.Fields();
    seAttributeNumber = form.Spin("seAttributeNumber", KassioTest::tr("Номер реквизита, 0..255:"), 0, 255, 1);
    memAttribute = new QPlainTextEdit(form.Parent());
    memAttribute->setObjectName(QStringLiteral("memAttribute"));
    memAttribute->setPlainText(QStringLiteral("test1"));
    memAttribute->setToolTip(QStringLiteral("AttributeValue"));
    // The memo holds at most 4096 characters, as the driver takes them.
    connect(memAttribute, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = memAttribute->toPlainText();
        // Cutting the text calls setPlainText, which fires textChanged again; that second pass
        // sees 4096 characters or fewer and stops.
        if (text.size() > 4096)
            memAttribute->setPlainText(text.left(4096));
    });
    form.Row(KassioTest::tr("Значение реквизита:"), memAttribute);

    form.Buttons();
    form.Button("btnPrintAttribute", KassioTest::tr("Печать реквизита"), QStringLiteral("PrintAttribute")).Call([this] {
        Driver()->AttributeNumber = seAttributeNumber->value();
        // The memo keeps line breaks as "\n", and each one becomes "\r\n" for the driver.
        Driver()->AttributeValue = memAttribute->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        Check(Driver()->PrintAttribute());
    });
    // Every number once, whatever the answers: the result panel shows the last.
    form.Button("btnPrintAttributes", KassioTest::tr("Печать реквизитов"), QStringLiteral("PrintAttribute")).Call([] {
        TDriver *driver = Driver();
        // There are 256 calls, one per number, so afterwards the driver holds number 255 and a
        // blank value.
        for (int n = 0; n <= 255; ++n) {
            driver->AttributeNumber = n;
            driver->AttributeValue = QStringLiteral(" ");
            driver->PrintAttribute();
        }
    });
}
