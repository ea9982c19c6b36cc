#pragma once
// AvatarChoiceChip: the small rounded chips of the avatar pages. A choice chip is selected or
// not (the builder's slots, the queue's filter); an action chip only runs its action (the
// queue's reject reasons). Clicks, Return, Enter and Space activate it; keyboard focus shows a
// ring. An optional "New" pill sits after the label.
//
//   auto* chip = new qm::AvatarChoiceChip(u"Hair"_s, [c] { c->showSlot(u"hair"_s); });
//   chip->setSelected(true);
//   chip->setNewBadge(true);
#include "widgets/qm_pressable.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace qm {

class AppTheme;

class AvatarChoiceChip : public QMPressable
{
    Q_OBJECT
public:
    static constexpr int height = 32;
    static constexpr int paddingAcross = 12;
    static constexpr qreal radius = 8;

    AvatarChoiceChip(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString label() const { return _label; }
    void setLabel(const QString& label);
    bool selected() const { return _selected; }
    void setSelected(bool selected);
    void setOnPressed(std::function<void()> onPressed) { _onPressed = std::move(onPressed); }
    // An action chip never shows a selection.
    void setActionChip(bool action);
    void setNewBadge(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void activate() override;
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString _label;
    std::function<void()> _onPressed;
    bool _selected = false;
    bool _action = false;
    bool _newBadge = false;
};

// The small non-interactive "New" pill drawn at a rectangle's top right corner.
void paintNewPill(QPainter& painter, const QPointF& topRight, const AppTheme& theme);
QSizeF newPillSize();

} // namespace qm
