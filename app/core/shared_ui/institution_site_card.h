#pragma once
// InstitutionSiteCard ("institution-site-card"): the institution page's card of the classes the
// public web site lists, one switch row per class ("site-class-<spaceId>"). Shows nothing while
// the site is not loaded. A row's switch reacts only while no change of that class runs and the
// class is listable or switched on; a change calls `change` (which runs setClassShown).
#include <QString>
#include <QWidget>

#include <functional>

namespace qm {

class InstitutionSiteSwitch;

class InstitutionSiteCard : public QWidget
{
    Q_OBJECT
public:
    InstitutionSiteCard(InstitutionSiteSwitch* site, std::function<void(QString spaceId, bool on)> change,
                        QWidget* parent = nullptr);
};

// "Show on <domain>".
QString siteSwitchHeading();

} // namespace qm
