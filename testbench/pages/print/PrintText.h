#pragma once
// TfmPrintText "Текст": single strings in several styles and fonts, a text
// printed line by line, and the non-fiscal document.

#include "testbench/shell/Page.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TStopFlag;

class TfmPrintText : public TPage
{
    Q_OBJECT
public:
    explicit TfmPrintText(QWidget *parent = nullptr);
    ~TfmPrintText() override;

private:
    // Sends the string, the station flags (UseSlipCheck too when asked) and
    // the text options.
    void SendString(bool slipCheck);
    void SendFlags(bool slipCheck);

    QLineEdit *edtStringForPrinting;
    QSpinBox *seFontType;
    QCheckBox *chbUseReceiptRibbon;
    QCheckBox *chbUseJournalRibbon;
    QCheckBox *chbUseSlipDocument;
    QCheckBox *chbCarryStrings;
    QCheckBox *chbDelayedPrint;
    QCheckBox *chkUseSlipCheck;
    QPlainTextEdit *Memo;
    QLabel *lblStrCount;
    std::unique_ptr<TStopFlag> FStop;
};
