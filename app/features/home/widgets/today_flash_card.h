#pragma once
// TodayFlashCard: the card of today's Flash on the home feed (key "home-today-flash"). It
// follows the home feed controller's flash state: the heading and the courses left today with
// the streak once today's Flash has subjects, else an invitation; the topics ready for their
// tests in green (key "home-flash-ready"); a chevron. A tap (or Enter/Space) opens the flash
// home. It draws nothing while the controller does not show today's Flash.
//
//   auto* card = new qm::TodayFlashCard(homeController, parent);
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

class HomeController;

class TodayFlashCard : public QWidget
{
    Q_OBJECT
public:
    static inline const QString cardKey = QStringLiteral("home-today-flash");
    static inline const QString readyKey = QStringLiteral("home-flash-ready");
    static inline const QString headingKey = QStringLiteral("home-today-flash-heading");
    static inline const QString lineKey = QStringLiteral("home-today-flash-line");
    static inline const QString idleHeading = QStringLiteral("Flash questions");
    static inline const QString idleLine = QStringLiteral("A few quick questions from what you are taught.");

    explicit TodayFlashCard(std::shared_ptr<HomeController> controller, QWidget* parent = nullptr);

private:
    void rebuild();

    std::weak_ptr<HomeController> _controller;
    QVBoxLayout* _layout;
    QWidget* _card = nullptr;
};

} // namespace qm
