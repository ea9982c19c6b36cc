#pragma once
// HomeView: the page of "/home/feed", a scrolling list of the cards and sections that
// HomeController decides on. Every section follows the observables it reads and is rebuilt
// alone when they change; the list, its scroll position and the focus stay.
//
// Keys (objectName): "homeView", "home-body" (the list), "home-spinner", "home-error",
// "home-retry", "home-refresh", "home-empty",
// "attention-card", "attention-<kind>", "home-section-decisions", "home-section-vetting",
// "home-pending-tests", "home-test-icon-<id>", "home-daily-line-<id>", "home-flash",
// "home-vetting", "home-vetting-checks", "home-timetable" (its "home-timetable-open", and
// "home-timetable-loading", "home-timetable-empty" or one "home-timetable-<id>" per event),
// "home-unread", "home-invite" (the invite-link button, with "invite-link-button",
// "invite-link-field" and "invite-link-open"), "home-tutoring", "chatInboxButton" (in the bar).
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace qm {

struct RouteContext;

class HomeController;
class MyTutoringCardController;
class VerifyEmailCardController;
class TimetableCardController;
class ServiceRegistry;

class HomeView : public QWidget
{
    Q_OBJECT
public:
    // What the feed reads; each card's controller none: no card (the timetable section shows its
    // placeholder).
    struct Deps
    {
        std::shared_ptr<HomeController> controller;
        std::shared_ptr<VerifyEmailCardController> verifyCard;
        std::shared_ptr<MyTutoringCardController> tutoringCard;
        std::shared_ptr<TimetableCardController> timetableCard;
        ServiceRegistry* registry = nullptr; // the chat entry's switches and engine (null: the process one)

        // What the route's binding registered.
        static Deps fromRoute(const RouteContext& route);
    };

    explicit HomeView(const RouteContext& route, QWidget* parent = nullptr);
    explicit HomeView(Deps deps, QWidget* parent = nullptr);

    HomeController& controller() const { return *_deps.controller; }

private:
    void build();
    // A holder in the list whose content `make` builds; rebuilt when what `make` reads changes.
    void addSection(QVBoxLayout* column, std::function<QWidget*()> make);

    Deps _deps;
};

} // namespace qm
