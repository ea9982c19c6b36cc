#pragma once
// DailyDialogCard: the surface of the tests pages' dialogs: a title, the content and a row of
// actions at the end, on the theme's dialog surface with rounded corners.
//
//   auto* card = new qm::DailyDialogCard(u"Mark completed?"_s);
//   card->addContent(bodyLabel);
//   card->addAction(cancelButton);
//   card->addAction(confirmButton);
//
// Content widgets stack top to bottom, 12 apart; actions sit at the end, 8 apart. When its
// content grows or shrinks after it opened (a list that loads, an error line), the card fits
// the overlay's frame around it to its new height, still centred.
#include <QString>
#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace qm {

class QMLabel;

class DailyDialogCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 24;
    static constexpr qreal radius = 28;
    static constexpr int minimumWidth = 300;
    static constexpr int maximumWidth = 520;
    // Kept clear above and below the frame inside the window.
    static constexpr int frameMargin = 16;

    explicit DailyDialogCard(const QString& title, QWidget* parent = nullptr);

    void addContent(QWidget* widget);
    void addContentLayout(QBoxLayout* layout);
    void addAction(QWidget* button);
    QMLabel* titleLabel() const { return _title; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* event) override;

private:
    void fitFrame();

    QMLabel* _title;
    QBoxLayout* _content;
    QHBoxLayout* _actions;
};

} // namespace qm
