#pragma once
// The tab strip of a group page. Its tabs wrap onto as many rows as the width
// needs, so every tab of a group stays in view; a tab keeps its row and place
// when it is chosen (rows never swap), so a second click at the same spot
// chooses the same tab.

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class TTabRows : public QWidget
{
    Q_OBJECT
public:
    explicit TTabRows(QWidget *parent = nullptr);

    int AddTab(const QString &text);
    int Count() const { return static_cast<int>(FTexts.size()); }
    QString TabText(int index) const { return FTexts.value(index); }
    int CurrentIndex() const { return FCurrent; }
    // Chooses the tab (an index out of range is ignored) and reports a change.
    void SetCurrentIndex(int index);

    // Where the tab is drawn at the strip's present width; empty when out of range.
    QRect TabRect(int index) const;
    // The tab under the point, or -1.
    int TabAt(const QPoint &point) const;
    int RowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize TabSize(int index) const;
    // The tabs' places at the width: rows filled in order, a row justified
    // to the whole width once there is more than one.
    std::vector<QRect> Arrange(int width) const;

    QStringList FTexts;
    int FCurrent = -1;
};
