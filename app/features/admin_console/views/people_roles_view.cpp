#include "app/features/admin_console/views/people_roles_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/admin_console/controllers/people_roles_controller.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPeopleMarkSize = 20;
constexpr int kPeopleRingSize = 16;
constexpr int kPeopleSpinnerSize = 28;
constexpr int kPeopleCardPadding = 14;

struct PeopleRow
{
    int index = 0;
    qm::api::UserRolesDto user;
    bool operator==(const PeopleRow&) const = default;
};

QString peopleKeyOf(const PeopleRow& row)
{
    const QString id = row.user.userId.value_or(QString());
    if (id.isEmpty()) return QStringLiteral("person-row-") + QString::number(row.index);
    return QStringLiteral("person-") + id;
}

QWidget* personCard(PeopleRolesController* c, const PeopleRow& row)
{
    const qm::api::UserRolesDto& user = row.user;
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(px(Space::xxs));
    lines->addWidget(consoleText(PeopleRolesController::nameOf(user), consoleStyle(&TextTheme::titleSmall)));
    const QString email = user.email.value_or(QString());
    if (!email.isEmpty()) lines->addWidget(consoleText(email, consoleStyle(&TextTheme::bodySmall)));
    lines->addWidget(
        consoleText(PeopleRolesController::rolesLine(user), consoleSecondaryStyle(&TextTheme::bodySmall)));
    auto* h = new QHBoxLayout(column);
    h->setContentsMargins(0, 0, 0, 0);
    h->addLayout(lines, 1);
    const bool opens = user.userId && !user.userId->isEmpty();
    if (opens) h->addWidget(QMListTile::chevron(), 0, Qt::AlignVCenter);
    auto* card = new QMCard(column, kPeopleCardPadding);
    card->setObjectName(peopleKeyOf(row));
    if (opens) card->setOnTap([c, user] { c->openRoles(user); });
    return card;
}

} // namespace

PeopleRolesView::PeopleRolesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<PeopleRolesController>(route))
{
    PeopleRolesController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("people"), {.title = QStringLiteral("People & roles"), .refresh = [c] { c->retry(); }, .fold = manageFoldOf(route, Routes::adminPeople, QStringLiteral("people") + QStringLiteral("-fold-tabs"), this), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    QVBoxLayout* content = page->column();
    content->addWidget(consoleText(
        QStringLiteral("Search by name or email. Roles granted here are platform-wide — what "
                                                  "somebody may do in one group is set by whoever runs that group."),
                       consoleSecondaryStyle(&TextTheme::bodyMedium), QStringLiteral("people-note")));

    // The search box: the search mark, the field, and a ring while searching or "Clear".
    auto* field = new QMTextField(QStringLiteral("Name or email"));
    field->lineEdit()->setObjectName(QStringLiteral("people-search"));
    _field = field->lineEdit();
    QObject::connect(field, &QMTextField::textChanged, this, [c](const QString& text) { c->search(text); });
    auto* ring = new QMSpinner(kPeopleRingSize, 2);
    ring->setObjectName(QStringLiteral("people-searching"));
    bindVisible(ring, [c] { return c->searching(); });
    auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("people-clear"));
    QObject::connect(clear, &QAbstractButton::clicked, field, [field, c] {
        field->setText(QString());
        c->search(QString());
    });
    bindVisible(clear, [c] { return !c->searching() && !c->query().isEmpty(); });
    auto* box = new QWidget;
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(0, 0, 0, 0);
    boxRow->setSpacing(px(Space::s));
    field->setLeadingIcon(QMIconKind::search);
    boxRow->addWidget(field, 1);
    boxRow->addWidget(ring);
    boxRow->addWidget(clear);
    content->addWidget(box);

    auto* error = consoleText(QString(), consoleErrorStyle(), QStringLiteral("people-error"));
    bindText(error, [c] { return c->error(); });
    auto* retry = new QMButton(
        QStringLiteral("Retry"), [c] { c->retry(); }, QMButtonVariant::secondary);
    retry->setCompact(true);
    retry->setObjectName(QStringLiteral("people-retry"));
    auto* failure = new QWidget;
    auto* failureRow = new QHBoxLayout(failure);
    failureRow->setContentsMargins(0, 0, 0, 0);
    failureRow->addWidget(error, 1);
    failureRow->addWidget(retry, 0, Qt::AlignVCenter);
    bindVisible(failure, [c] { return !c->error().isEmpty(); });
    content->addWidget(failure);

    auto* hint = new QMEmptyState(QString(), QMIconKind::search);
    hint->setObjectName(QStringLiteral("people-hint"));
    bindText(hint->messageLabel(), [c]() -> QString {
        return c->query().trimmed().isEmpty() ? QStringLiteral("Type a name or an email address.")
                                              : QStringLiteral("Keep typing — at least 2 letters.");
    });
    bindVisible(hint, [c] { return c->tooShort(); });
    content->addWidget(hint);

    auto* loading = new QMSpinner(kPeopleSpinnerSize, 3);
    loading->setObjectName(QStringLiteral("people-loading"));
    bindVisible(loading, [c] { return !c->tooShort() && c->searching() && c->results().empty(); });
    content->addWidget(loading, 0, Qt::AlignHCenter);

    // A failed search is not "nobody matches": its message and "Retry" stand above instead.
    auto* none = new QMEmptyState(QStringLiteral("Nobody matches that. They may have registered with another address."), QMIconKind::person);
    none->setObjectName(QStringLiteral("people-none"));
    bindVisible(none, [c] {
        return !c->tooShort() && !c->searching() && c->results().empty() && c->error().isEmpty();
    });
    content->addWidget(none);

    auto* rows = consoleCards<PeopleRow>(
        [c] {
            std::vector<PeopleRow> shown;
            if (c->tooShort()) return shown;
            int index = 0;
            for (const auto& user : c->results())
                shown.push_back({index++, user});
            return shown;
        },
        peopleKeyOf, [c](const PeopleRow& row) -> QWidget* { return personCard(c, row); });
    rows->setObjectName(QStringLiteral("people-results"));
    content->addWidget(rows);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void PeopleRolesView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_field) QTimer::singleShot(0, _field, [field = _field] { field->setFocus(Qt::OtherFocusReason); });
}

} // namespace qm
