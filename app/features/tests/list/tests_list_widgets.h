#pragma once
// Small pieces of the tests list: its icons, the badges of a row, the filter chips, the
// disputes button with its count pill and a one-line eliding label (the filter chips and the
// drop-downs are the kit's QMChoiceChip and QMDropdown).
//
//   auto* badge = new qm::TestsBadge(u"Closed"_s, qm::TestsBadge::amber());
//   auto* disputes = new qm::DisputesAction([c] { c->openDisputes(); });
//   disputes->setCount(10);                   // pill "9+", tooltip "10 disputes in progress"
//
// Every piece is reachable by keyboard (Tab, then Return, Enter or Space) and draws a focus ring
// when focused from the keyboard.
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_pressable.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace qm {

class AppTheme;

// A small rounded label whose colours tell a state.
class TestsBadge : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        std::function<QColor(const AppTheme&)> text;   // text and icon
        std::function<QColor(const AppTheme&)> fill;   // background
        std::function<QColor(const AppTheme&)> border; // none: no border
        qreal radius = 6;
        int weight = 700;
        std::optional<QMIconKind> icon;
    };
    static constexpr quint32 green = 0xFF1E9E5A;
    static constexpr quint32 amberColor = 0xFFE0A100;
    static constexpr qreal tintAlpha = 0.12;

    // The looks of the list: amber ("Closed"), green ("Active"), the tag colours (any other
    // status), the primary pill ("Group") and the daily-state chip of a lifecycle.
    static Look amber();
    static Look active();
    static Look tag();
    static Look group();
    static Look dailyState(const QString& lifecycle);

    TestsBadge(const QString& text, Look look, QWidget* parent = nullptr);
    QString text() const { return _text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont font() const;
    QString _text;
    Look _look;
};

// The app bar's disputes button: a gavel, the tooltip of the count and, above 0, a pill over
// its top-right corner (1 to 9, then "9+"), white bold 10-point text on amber.
class DisputesAction : public QMIconButton
{
    Q_OBJECT
public:
    explicit DisputesAction(std::function<void()> onPressed, QWidget* parent = nullptr);
    void setCount(qint64 count);
    qint64 count() const { return _count; }
    // The pill's text, empty when none shows.
    QString pillText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qint64 _count = 0;
};

// A one-line label that cuts its text with an ellipsis; plain text only.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return _full; }
    // As wide as the whole text; it may shrink to nothing (then it elides).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void refit();
    QString _full;
};

} // namespace qm
