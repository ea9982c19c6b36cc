#include "app/core/shared_ui/institution_site_card.h"

#include "app/app_config.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/institution_site_switch.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

// One class's switch row; `show` refreshes it from the current entry. The switch follows the
// state holder, never the press itself.
class SiteClassRow : public QMSwitchRow
{
public:
    SiteClassRow(const InstitutionSiteClass& klass, InstitutionSiteSwitch* site,
                 std::function<void(QString, bool)> change)
        : QMSwitchRow(klass.heading(), InstitutionSiteSwitch::stateLine(klass)), _site(site)
    {
        setObjectName(QStringLiteral("site-class-") + klass.spaceId);
        titleLabel()->setObjectName(QStringLiteral("site-class-title"));
        secondaryLabel()->setObjectName(QStringLiteral("site-class-state"));
        setCheckable(true);
        const QString spaceId = klass.spaceId;
        QObject::connect(this, &QAbstractButton::clicked, this, [this, change, spaceId](bool on) {
            setChecked(!on);
            change(spaceId, on);
        });
        show(klass);
    }

    void show(const InstitutionSiteClass& klass)
    {
        titleLabel()->setText(klass.heading());
        setSecondary(InstitutionSiteSwitch::stateLine(klass));
        setAccessibleName(klass.heading());
        setChecked(klass.switchedOn);
        setEnabled(_site->canSwitch(klass));
    }

private:
    InstitutionSiteSwitch* _site;
};

} // namespace

QString siteSwitchHeading() { return QStringLiteral("Show on ") + QString::fromUtf8(config::siteDomain); }

InstitutionSiteCard::InstitutionSiteCard(InstitutionSiteSwitch* site,
                                         std::function<void(QString, bool)> change, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("institution-site-card"));
    auto* heading = directoryPlain(siteSwitchHeading(), directoryTitle());
    auto* note = directoryPlain(QStringLiteral("Switch on the classes visitors can find and join."),
                                               directorySecondary());
    auto* privacy = directoryPlain(
        QStringLiteral("Anyone can then see this school's name and state, and the title, level, "
                                                  "session and subjects of each class switched on. Members, tutors and "
                                                  "scores are never shown."),
                       directorySecondary());
    auto* none = directoryPlain(QStringLiteral("This school has no classes yet."), directoryBodySecondary());
    none->setObjectName(QStringLiteral("site-no-classes"));
    bindVisible(none, [site] { return site->site() && site->site()->classes.empty(); });

    auto* rows = bindList<InstitutionSiteClass>(
        [site] {
            // Read the pending set too, so a row's switch follows it.
            (void)site->pending();
            return site->site() ? site->site()->classes : std::vector<InstitutionSiteClass>{};
        },
        ListRows<InstitutionSiteClass>{
            .key = [](const InstitutionSiteClass& c) { return c.spaceId; },
            .create = [site, change](const InstitutionSiteClass& c) -> QWidget* {
                return new SiteClassRow(c, site, change);
            },
            .update = [](QWidget* row,
                         const InstitutionSiteClass& c) { static_cast<SiteClassRow*>(row)->show(c); },
        });

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    column->addWidget(heading);
    column->addWidget(note);
    column->addWidget(privacy);
    column->addWidget(none);
    column->addWidget(rows);
    auto* card = directoryCard(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    bindVisible(this, [site] { return site->site().has_value(); });
}

} // namespace qm
