#pragma once
// The public site's models for the staff screens, made by MarketingSiteService from the
// administration answers, and the wording those screens show about them.
//
//   qm::SiteClassSwitch site = co_await marketing->siteClass(spaceId);
//   title->setText(site.classLine());      // "Physics 1 · SS2 · North School · 2026/27"
//   state->setText(site.reasonLine());     // "Shown: visitors can find it and join."
//   const qm::SiteClassSwitch optimistic = site.withSwitchedOn(true);
//
// Every value is immutable once made; the copy operations give new values.
#include "quillmere_api_client/src/instant.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

// Why a class cannot be shown, in words: "Can't be shown: <phrase>."
QString siteClassCannotShow(const QString& reason);

struct InstitutionSiteClass
{
    QString spaceId;
    QString title;
    std::optional<QString> levelLabel;
    std::optional<QString> academicPeriod;
    bool shown = false;      // visitors can find the class now
    QString reason;          // "SHOWN", "CLOSED", "ARCHIVED", "NO_PROGRAMME", "NO_LICENCE"
    bool switchedOn = false; // the staff's switch
    bool listable = false;   // nothing stops it from being shown

    // Title, the level label when the title does not hold it, the academic period; " · ".
    QString heading() const;
    InstitutionSiteClass withSwitch(bool shownNow, bool switchedOnNow) const;
    bool operator==(const InstitutionSiteClass&) const = default;
};

struct InstitutionSite
{
    QString institutionId;
    QString name;
    std::vector<InstitutionSiteClass> classes;
    bool operator==(const InstitutionSite&) const = default;
};

struct SiteClassSwitch
{
    QString spaceId;
    QString title;
    QString schoolName;
    std::optional<QString> levelLabel;
    std::optional<QString> academicPeriod;
    bool shown = false;
    bool switchedOn = false;
    bool listable = false;
    QString reason; // "CAN_SHOW", "CLOSED", "ARCHIVED", "NO_PROGRAMME", "NO_LICENCE"
    qint64 schoolShownClasses = 0;
    qint64 schoolListableClasses = 0;

    QString schoolLine() const;
    QString reasonLine() const;
    QString classLine() const;
    // On: shown as far as the class is listable; off: not shown.
    SiteClassSwitch withSwitchedOn(bool on) const;
    bool operator==(const SiteClassSwitch&) const = default;
};

struct InterestNamed
{
    std::optional<QString> code;
    QString name;
    bool open = false;

    // "<code> · <name>", or the name alone without a code.
    QString fullLabel() const;
    bool operator==(const InterestNamed&) const = default;
};

struct ExpertInterest
{
    QString id;
    QString status; // "NEW", "CONTACTED", "ACCEPTED", "DECLINED", "SPAM"
    bool wantsTutor = false;
    bool wantsSme = false;
    QString fullName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> currentRole;
    QString highestQualification;
    std::optional<qint64> yearsExperience;
    QString qualifications;
    std::vector<InterestNamed> courses;
    std::vector<InterestNamed> disciplines;
    std::optional<QString> adminNote;
    std::optional<QString> reviewedByName;
    std::optional<qm::api::Instant> reviewedAt;
    qm::api::Instant createdAt;
    bool operator==(const ExpertInterest&) const = default;
};

struct ExpertInterestCounts
{
    qint64 newCount = 0;
    qint64 contacted = 0;
    qint64 accepted = 0;
    qint64 declined = 0;
    qint64 spam = 0;

    // The count of a status (exact wire text); 0 for any other text.
    static qint64 of(const ExpertInterestCounts& counts, const QString& status);
    bool operator==(const ExpertInterestCounts&) const = default;
};

struct ExpertInterestPage
{
    std::vector<ExpertInterest> items;
    qint64 total = 0;
    ExpertInterestCounts counts;
};

struct InterestOpeningDiscipline
{
    bool open = false;
};

// Opening or closing a course for interest answers nothing anyone reads.
struct InterestOpeningCourse
{};

} // namespace qm
