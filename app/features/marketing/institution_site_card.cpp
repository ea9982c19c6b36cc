#include "app/features/marketing/institution_site_card.h"

#include "app/app_config.h"
#include "app/core/screen/bind.h"
#include "app/features/institutions/widgets/directory_widgets.h"
#include "app/features/marketing/institution_site_switch.h"
#include "widgets/qm_card.h"
#include "widgets/qm_switch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

// One class's row; `show` refreshes it from the current entry.
class SiteClassRow : public QWidget
{
public:
    SiteClassRow(const InstitutionSiteClass& klass, InstitutionSiteSwitch* site,
                 std::function<void(QString, bool)> change)
        : _site(site)
    {
        setObjectName(QStringLiteral("site-class-") + klass.spaceId);
        _title = directoryPlain(QString(), directoryBody());
        _title->setObjectName(QStringLiteral("site-class-title"));
        _line = directoryPlain(QString(), directorySecondary());
        _line->setObjectName(QStringLiteral("site-class-state"));
        _switch = new QMSwitch;
        _switch->setObjectName(QStringLiteral("site-class-switch"));
        _switch->setCheckable(true);
        const QString spaceId = klass.spaceId;
        QObject::connect(_switch, &QAbstractButton::clicked, this, [this, change, spaceId](bool on) {
            // The row follows the switch's state holder, not the click.
            _switch->setChecked(!on);
            change(spaceId, on);
        });
        auto* text = new QVBoxLayout;
        text->setSpacing(px(Space::xxs));
        text->addWidget(_title);
        text->addWidget(_line);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
        row->setSpacing(px(Space::m));
        row->addLayout(text, 1);
        row->addWidget(_switch, 0, Qt::AlignVCenter);
        show(klass);
    }

    void show(const InstitutionSiteClass& klass)
    {
        _title->setText(klass.heading());
        _line->setText(InstitutionSiteSwitch::stateLine(klass));
        _switch->setChecked(klass.switchedOn);
        _switch->setEnabled(_site->canSwitch(klass));
    }

private:
    InstitutionSiteSwitch* _site;
    QMLabel* _title;
    QMLabel* _line;
    QMSwitch* _switch;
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
