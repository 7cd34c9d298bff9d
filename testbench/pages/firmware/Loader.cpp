/*
 * A page with a read-only field and a button that reads the loader version from the driver into
 * it.
 */
#include "testbench/pages/firmware/Loader.h"

#include "driver/Driver.h"
#include "testbench/shell/PageForm.h"
#include "testbench/shell/PageTable.h"
#include "testbench/shell/Translation.h"

#include <QLineEdit>
#include <QPushButton>

KASSIO_PAGE_FACTORY(TfmLoader)

TfmLoader::TfmLoader(QWidget *parent)
    : TPage(parent)
{
    setWindowTitle(KassioTest::tr("Загрузчик"));
    TPageForm form(this);
    form.Group(KassioTest::tr("Загрузчик"));
    QLineEdit *edtLoaderVersion =
        form.Edit("edtLoaderVersion", KassioTest::tr("Версия загрузчика:")).ReadOnly().Hint(QStringLiteral("LoaderVersion"));
    form.RowButton("btnReadLoaderVersion", KassioTest::tr("Прочитать версию загрузчика"),
                   QStringLiteral("ReadLoaderVersion"))
        .Call([edtLoaderVersion] {
            // The field is cleared first, so if Check ends the handler the field is left empty
            // rather than showing an old version.
            edtLoaderVersion->clear();
            Check(Driver()->ReadLoaderVersion());
            edtLoaderVersion->setText(Driver()->LoaderVersion);
        });
}
