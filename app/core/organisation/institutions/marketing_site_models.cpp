#include "app/core/organisation/institutions/marketing_site_models.h"

#include <QStringList>

namespace qm {

namespace {

const QString siteSeparator = QStringLiteral(" \u00B7 ");

QString siteReasonPhrase(const QString& reason)
{
    if (reason == QLatin1String("ARCHIVED")) return QStringLiteral("archived");
    if (reason == QLatin1String("NO_PROGRAMME")) return QStringLiteral("no subjects set");
    if (reason == QLatin1String("NO_LICENCE")) return QStringLiteral("no content licence");
    return QStringLiteral("closed to new members");
}

bool siteHasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// The title, then the level label when the title does not already hold it.
QStringList siteTitleParts(const QString& title, const std::optional<QString>& levelLabel)
{
    QStringList parts{title};
    if (siteHasText(levelLabel) && !title.contains(*levelLabel, Qt::CaseSensitive)) parts << *levelLabel;
    return parts;
}

} // namespace

QString siteClassCannotShow(const QString& reason)
{
    return QStringLiteral("Can't be shown: ") + siteReasonPhrase(reason) + QLatin1Char('.');
}

QString InstitutionSiteClass::heading() const
{
    QStringList parts = siteTitleParts(title, levelLabel);
    if (siteHasText(academicPeriod)) parts << *academicPeriod;
    return parts.join(siteSeparator);
}

InstitutionSiteClass InstitutionSiteClass::withSwitch(bool shownNow, bool switchedOnNow) const
{
    InstitutionSiteClass copy = *this;
    copy.shown = shownNow;
    copy.switchedOn = switchedOnNow;
    return copy;
}

QString SiteClassSwitch::schoolLine() const
{
    return schoolName + QStringLiteral(" shows on the site with ") + QString::number(schoolShownClasses) +
                                       QStringLiteral(" of ") + QString::number(schoolListableClasses) +
                                                      QStringLiteral(" open classes.");
}

QString SiteClassSwitch::reasonLine() const
{
    if (switchedOn && shown) return QStringLiteral("Shown: visitors can find it and join.");
    if (!switchedOn) return listable ? QStringLiteral("Not shown.") : siteClassCannotShow(reason);
    return QStringLiteral("On, but can't be shown: ") + siteReasonPhrase(reason) +
        QStringLiteral(". It comes back on the site when that changes; switch off to keep it off.");
}

QString SiteClassSwitch::classLine() const
{
    QStringList parts = siteTitleParts(title, levelLabel);
    parts << schoolName;
    if (siteHasText(academicPeriod)) parts << *academicPeriod;
    return parts.join(siteSeparator);
}

SiteClassSwitch SiteClassSwitch::withSwitchedOn(bool on) const
{
    SiteClassSwitch copy = *this;
    copy.switchedOn = on;
    copy.shown = on ? listable : false;
    return copy;
}

QString InterestNamed::fullLabel() const
{
    if (siteHasText(code)) return *code + siteSeparator + name;
    return name;
}

qint64 ExpertInterestCounts::of(const ExpertInterestCounts& counts, const QString& status)
{
    if (status == QLatin1String("NEW")) return counts.newCount;
    if (status == QLatin1String("CONTACTED")) return counts.contacted;
    if (status == QLatin1String("ACCEPTED")) return counts.accepted;
    if (status == QLatin1String("DECLINED")) return counts.declined;
    if (status == QLatin1String("SPAM")) return counts.spam;
    return 0;
}

} // namespace qm
