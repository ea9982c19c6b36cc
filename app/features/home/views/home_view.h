#pragma once
// HomeView: the page of "/home/feed", a scrolling list of the cards and sections that
// HomeController decides on. Every section follows the observables it reads and is rebuilt
// alone when they change; the list, its scroll position and the focus stay.
//
// Keys (objectName): "home-body" (the list), "home-spinner", "home-error", "home-empty",
// "attention-card", "attention-<kind>", "home-section-decisions", "home-section-vetting",
// "home-pending-tests", "home-test-icon-<id>", "home-daily-line-<id>", "home-flash",
// "home-vetting", "home-vetting-checks", "home-timetable", "home-unread", "home-invite",
// "home-tutoring".
#include <QWidget>

#include <memory>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

struct RouteContext;

class HomeController;
class MyTutoringCardController;
class VerifyEmailCardController;
class TimetableCardController;
class StudyFeedController;

class HomeView : public QWidget
{
    Q_OBJECT
public:
    explicit HomeView(const RouteContext& route, QWidget* parent = nullptr);
    explicit HomeView(std::shared_ptr<HomeController> controller, QWidget* parent = nullptr);
    // With the e-mail verification card first in the feed (none: no card).
    HomeView(std::shared_ptr<HomeController> controller,
             std::shared_ptr<VerifyEmailCardController> verifyCard, QWidget* parent = nullptr);
    // With the tutoring card after the attention card too (none: no card).
    HomeView(std::shared_ptr<HomeController> controller,
             std::shared_ptr<VerifyEmailCardController> verifyCard,
             std::shared_ptr<MyTutoringCardController> tutoringCard, QWidget* parent = nullptr);
    // With the timetable card fed by `timetableCard` (none: the section's placeholder).
    HomeView(std::shared_ptr<HomeController> controller,
             std::shared_ptr<VerifyEmailCardController> verifyCard,
             std::shared_ptr<TimetableCardController> timetableCard, QWidget* parent = nullptr);
    // With "My study plans" at the top of the feed (none: no section).
    HomeView(std::shared_ptr<HomeController> controller,
             std::shared_ptr<VerifyEmailCardController> verifyCard,
             std::shared_ptr<TimetableCardController> timetableCard,
             std::shared_ptr<StudyFeedController> studyFeed, QWidget* parent = nullptr);
    // Every card of the feed (each none: no card).
    HomeView(std::shared_ptr<HomeController> controller,
             std::shared_ptr<VerifyEmailCardController> verifyCard,
             std::shared_ptr<MyTutoringCardController> tutoringCard,
             std::shared_ptr<TimetableCardController> timetableCard,
             std::shared_ptr<StudyFeedController> studyFeed, QWidget* parent = nullptr);

    HomeController& controller() const { return *_controller; }

private:
    void build();
    // A holder in the list whose content `make` builds; rebuilt when what `make` reads changes.
    void addSection(QVBoxLayout* column, std::function<QWidget*()> make);

    std::shared_ptr<HomeController> _controller;
    std::shared_ptr<VerifyEmailCardController> _verifyCard;
    std::shared_ptr<MyTutoringCardController> _tutoringCard;
    std::shared_ptr<TimetableCardController> _timetableCard;
    std::shared_ptr<StudyFeedController> _studyFeed;
    QStackedWidget* _body = nullptr;
};

} // namespace qm
