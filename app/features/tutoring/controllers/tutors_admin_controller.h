#pragma once
// TutorsAdminController: the tutors overview ("/home/admin/tutors"): every Library tutor with
// their courses, the classes they lead and the classes on their courses that need a tutor,
// searched by the server 350 ms after the search text last changed. With "tutor_activity" on,
// each card shows the tutor's acts of the last 30 days and opens their activity page.
// TutorActivityController: one tutor's activity summary ("/home/admin/tutors/:userId/activity").
//
// Overview reads go through one Loadable, so a read that a newer one superseded (a keystroke
// later) changes nothing, failures included. A failed read keeps what was shown.
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/tutor_activity_summary_dto.h"
#include "quillmere_api_client/model/tutor_course_role_dto.h"
#include "quillmere_api_client/model/tutor_overview_dto.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class LibraryTutorsService;
class Navigator;

class TutorsAdminController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDelay{350};

    // `activityOn`: "tutor_activity", read on every ask (the cards' figures follow it).
    TutorsAdminController(std::shared_ptr<LibraryTutorsService> tutors, FeatureSwitch activityOn,
                          Navigator* navigator, Clock& clock);

    const FeatureSwitch activityOn;

    Loadable<std::vector<qm::api::TutorOverviewDto>> overview;
    Rx<QString> query{QString()};

    Computed<bool> loading;
    Computed<std::optional<QString>> error;
    Computed<std::vector<qm::api::TutorOverviewDto>> tutors;

    void onInit() override;
    void onClose() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    void setQuery(const QString& text);
    void openActivity(const qm::api::TutorOverviewDto& tutor) const;

    // "PHY-L201 · primary · leads 2 of 4 · not taking new classes".
    static QString courseLine(const qm::api::TutorCourseRoleDto& role);
    // "1 class on their courses need a tutor"; empty for none.
    static QString gapsLine(const qm::api::TutorOverviewDto& tutor);

private:
    std::shared_ptr<LibraryTutorsService> _tutors;
    Navigator* _navigator;
    Clock* _clock;
    TimerHandle _searchTimer;
};

class TutorActivityController : public Controller
{
    Q_OBJECT
public:
    TutorActivityController(std::shared_ptr<LibraryTutorsService> tutors, QString userId,
                            std::optional<QString> name);

    const QString userId;
    const std::optional<QString> name;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::TutorActivitySummaryDto>> summary{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    QString title() const;

private:
    std::shared_ptr<LibraryTutorsService> _tutors;
};

} // namespace qm
