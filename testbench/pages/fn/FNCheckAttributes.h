#pragma once
// TfmFNCheckAttributes, "Атрибуты чека": the receipt's own attributes: the
// customer's and the sender's addresses, the user's attribute, the
// correction's basis, and the composites of the newer format (customer
// data, the operational and the industry attributes of the receipt or of
// its position), each member sent only while its box is on.

#include "testbench/shell/Page.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

class TfmFNCheckAttributes : public TPage
{
    Q_OBJECT
public:
    explicit TfmFNCheckAttributes(QWidget *parent = nullptr);

private:
    // One member of a composite: its tag, its box and how its text is made.
    struct TMember
    {
        int Tag;
        QCheckBox *Use;
        std::function<QString()> Text;
    };
    void SendCustomerData();
    void SendOperationRequisite();
    void SendIndustryRequisite(bool Position);
    void UpdateCorrection();

    QLineEdit *edtCustomerEmail;
    QLineEdit *edtSenderEmail;
    QLineEdit *edtUserAttributeName;
    QLineEdit *edtUserAttributeValue;
    QComboBox *cbCorrectionType;
    QLineEdit *edtDocNumber;
    QDateEdit *dtpDate;
    QList<TMember> FCustomer;
    QCheckBox *chkOperationID;
    QLineEdit *edtOperationID;
    QCheckBox *chkOperationData;
    QLineEdit *edtOperationData;
    QCheckBox *chkOperationDateTime;
    QDateEdit *dtOperationDate;
    class QTimeEdit *dtOperationTime;
    QList<TMember> FIndustry;
};
