#pragma once
// What the picture and line pages share: the five print boxes, the picture
// open dialog, the preview, the two print commands and the question after a
// failed load.

#include <QString>

class QCheckBox;
class QImage;
class QLabel;
class QSpinBox;
class QWidget;
class TPageForm;

// "Чековая лента", "Контрольная лента", "ПД", "Слип-чек" and "Отложенная
// печать" as the pages show them; Send puts them into the driver.
struct TPrintBoxes {
    QCheckBox *Receipt = nullptr;
    QCheckBox *Journal = nullptr;
    QCheckBox *Slip = nullptr;
    QCheckBox *SlipCheck = nullptr;
    QCheckBox *Delayed = nullptr;

    // In the order the image pages show them (slip check before delayed
    // print); the line page shows delayed print first.
    static TPrintBoxes Add(TPageForm &form, bool delayedFirst = false);
    void Send() const;
};

// The picture-open dialog: bitmaps, starting in the program's folder with
// fileName offered. Empty when cancelled.
QString ChoosePicture(QWidget *parent, const QString &fileName = {});
// The picture in the preview, scaled down to the preview's room.
void ShowPicture(QLabel *preview, const QImage &picture);
// A picture read from a file; the picture error names the file otherwise.
QImage ReadPicture(const QString &fileName);

// "Печать изображения" (Draw) and "Расширенная печать" (DrawEx): lines
// first..last, DrawEx with the boxes.
void DrawLines(QSpinBox *first, QSpinBox *last);
void DrawLinesEx(const TPrintBoxes &boxes, QSpinBox *first, QSpinBox *last);

// After a failed load: "Error %d: %s" LF CR "Continue?" over the page; true
// for Yes.
bool AskToContinue(QWidget *page);
