#pragma once
// An on/off switch drawn as a track with a knob, optionally with its label at the start (the
// switch then sits at the end of the row and the whole row toggles). Checkable; Space toggles
// it; the focus ring shows only for keyboard focus.
//
//   auto* sw = new qm::QMSwitch;                          // a bare switch for the end of a row
//   auto* labelled = new qm::QMSwitch(u"Resource mode"_s); // a full-width labelled row
#include <QAbstractButton>

class QPainter;

namespace qm {

class QMSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit QMSwitch(QWidget* parent = nullptr);
    explicit QMSwitch(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The track and knob, for rows that draw a switch of their own (QMSwitchRow).
    static QSizeF trackSize();
    static void paintTrack(QPainter& painter, const QRectF& track, bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool _keyboardFocus = false;
};

} // namespace qm
