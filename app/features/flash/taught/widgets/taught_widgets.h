#pragma once
// Small pieces of the taught-topics page and the topic test review: a tick row (a box, a title
// and a subtitle that wrap), a bar split into coloured segments, word-wrapped labels in the
// page's styles and a line with a small icon.
//
//   auto* tick = new qm::TaughtTickRow(u"Forces"_s, u"Sam Okafor, 2 Nov"_s);
//   tick->setTicked(true);                                    // the server's value; a click
//   connect(tick, &QAbstractButton::clicked, ...);            // asks for the other one
//   auto* bar = new qm::TaughtSegmentBar(6, {{3, green}, {1, amber}});
#include "app/core/shared_ui/segment_bar.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace qm {

enum class TaughtText { title, body, bodyStrong, small, smallSecondary, caption };

// A word-wrapped plain-text label in one of the page's styles.
QMLabel* taughtText(const QString& text, TaughtText style, QWidget* parent = nullptr);
// A small icon in the secondary text colour beside small secondary text.
QWidget* taughtIconLine(QMIconKind icon, const QString& text, QWidget* parent = nullptr);
// A hairline in the outline colour.
QWidget* taughtDivider(QWidget* parent = nullptr);
// The warning amber, the positive green and the secondary text colour of these pages.
QColor taughtAmber(const AppTheme& theme);
QColor taughtGreen(const AppTheme& theme);
QColor taughtSecondary(const AppTheme& theme);

// One line of plain text cut with an ellipsis when it is wider than its room.
class TaughtElidedLabel : public QMLabel
{
    Q_OBJECT
public:
    TaughtElidedLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return _full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void elide();
    QString _full;
};

// A tick box with a title and a subtitle. It shows the ticked value it is given and never
// toggles itself: a click asks (through `clicked`) for the other value, which shows once set.
class TaughtTickRow : public QAbstractButton
{
    Q_OBJECT
public:
    TaughtTickRow(const QString& title, const QString& subtitle, bool dense = false,
                  QWidget* parent = nullptr);
    void setTicked(bool ticked);
    bool ticked() const { return _ticked; }
    QMLabel* titleLabel() const { return _title; }
    QMLabel* subtitleLabel() const { return _subtitle; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QWidget* _box;
    QMLabel* _title;
    QMLabel* _subtitle;
    bool _ticked = false;
    bool _dense;
    bool _keyboardFocus = false;
    friend class TaughtTickBox;
};

// The taught pages' bars are the shared segment bar.
using TaughtSegmentBar = SegmentBar;

} // namespace qm
