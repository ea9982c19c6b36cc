#include "app/features/tutoring/widgets/tutor_refusal_card.h"

#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/remove_from_class_dialog.h"
#include "app/features/tutoring/controllers/library_tutors_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

QColor trcGreen(const AppTheme& t)
{
    return t.isDark() ? QColor::fromRgba(0xFF5FD49A) : QColor::fromRgba(0xFF1E9E5A);
}

QColor trcCaution(const AppTheme& t)
{
    return t.isDark() ? QColor::fromRgba(0xFFF2C14E) : QColor::fromRgba(0xFF7A5600);
}

Job<> trcRemove(std::shared_ptr<LibraryTutorsController> c, StudyPlace place)
{
    const quint64 opening = c->previewRemoval(place);
    if (opening == 0) co_return;
    const auto& held = c->refusal.peek();
    const std::optional<QString> name = held ? std::optional<QString>(held->personName) : std::nullopt;
    auto asked = showRemoveFromClassDialog(&c->removal, c->creditsOn(), c, opening, name);
    const std::optional<bool> yes = co_await std::move(asked);
    if (!yes || !*yes) co_return;
    co_await c->removeFrom(place);
}

QWidget* trcPlaceRow(const std::shared_ptr<LibraryTutorsController>& c, const StudyPlace& place, int index)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tutor-refusal-place-%1").arg(index));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::m));
    layout->addWidget(new QMIconView(place.isClass ? QMIconKind::school : QMIconKind::group, 20,
                                     [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                      0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::xxs));
    if (place.isClass) {
        text->addWidget(libText(place.title, [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withWeight(QFont::DemiBold);
        }));
        text->addWidget(libText(QStringLiteral("Class"), libSmallSecondary()));
    } else {
        text->addWidget(libText(QStringLiteral("A study group"), libBody()));
    }
    layout->addLayout(text, 1);
    if (c->canRemoveFrom(place)) {
        if (c->isBusy(place.spaceId)) {
            layout->addWidget(new QMSpinner(18), 0, Qt::AlignVCenter);
        } else {
            std::weak_ptr<LibraryTutorsController> weak = c;
            auto* remove = new QMButton(
                QStringLiteral("Remove from class"),
                               [weak, place] {
                                   if (auto p = weak.lock()) p->launch(trcRemove(p, place));
                               },
                               QMButtonVariant::secondary);
            remove->setCompact(true);
            remove->setObjectName(QStringLiteral("tutor-refusal-remove-") +
                                                 place.spaceId.value_or(QString()));
            layout->addWidget(remove, 0, Qt::AlignVCenter);
        }
    }
    return row;
}

} // namespace

QWidget* makeTutorRefusalCard(std::shared_ptr<LibraryTutorsController> c, const TutorRefusal& refusal)
{
    const QString course = c->courseLabel.peek().value_or(QStringLiteral("this course"));
    const QString& name = refusal.personName;
    std::weak_ptr<LibraryTutorsController> weak = c;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    auto* card = new QMCard(inner, 16);
    if (refusal.clear()) {
        card->setObjectName(QStringLiteral("tutor-refusal-clear"));
        auto* top = new QHBoxLayout;
        top->setSpacing(px(Space::m));
        top->addWidget(new QMIconView(QMIconKind::checkCircle, 22, trcGreen), 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        auto* title =
            libText(name + QStringLiteral(" can tutor ") + course + QStringLiteral(" now"), libTitle());
        title->setObjectName(QStringLiteral("tutor-refusal-title"));
        text->addWidget(title);
        text->addWidget(
            libText(name + QStringLiteral(" no longer sits tests drawn from it."), libSecondary()));
        top->addLayout(text, 1);
        column->addLayout(top);
        const qm::api::UserRolesDto person = refusal.person;
        auto* primary = new QMButton(
            QStringLiteral("Add as primary"),
                           [weak, person] {
                               if (auto p = weak.lock()) p->launch(p->add(person, true));
                           },
                           QMButtonVariant::secondary);
        primary->setObjectName(QStringLiteral("tutor-refusal-add-primary"));
        auto* add = new QMButton(QStringLiteral("Add as tutor"), [weak, person] {
            if (auto p = weak.lock()) p->launch(p->add(person));
        });
        add->setObjectName(QStringLiteral("tutor-refusal-add"));
        const bool busy = c->isBusy(person.userId);
        primary->setEnabled(!busy);
        add->setBusy(busy);
        column->addWidget(layout::Row{layout::Stretch{1}, primary, add}.spacing(Space::s).widget());
        return card;
    }
    card->setObjectName(QStringLiteral("tutor-refusal"));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::m));
    top->addWidget(new QMIconView(QMIconKind::info, 22, trcCaution), 0, Qt::AlignTop);
    auto* title = libText(name + QStringLiteral(" is a student here"), libTitle());
    title->setObjectName(QStringLiteral("tutor-refusal-title"));
    top->addWidget(title, 1);
    auto* dismiss = new QMIconButton(QMIconKind::close, QStringLiteral("Dismiss"));
    dismiss->setObjectName(QStringLiteral("tutor-refusal-dismiss"));
    QObject::connect(dismiss, &QAbstractButton::clicked, dismiss, [weak] {
        if (auto p = weak.lock()) p->dismissRefusal();
    });
    top->addWidget(dismiss, 0, Qt::AlignTop);
    column->addLayout(top);
    auto* explain =
        libText(QStringLiteral("A tutor reads every answer, so ") + name +
                               QStringLiteral(" can't tutor ") + course +
                                              QStringLiteral(" while sitting tests drawn from it. ") + name +
                                                             QStringLiteral(" studies in:"), libSecondary());
    explain->setObjectName(QStringLiteral("tutor-refusal-text"));
    column->addWidget(explain);
    bool canRemove = false;
    int i = 0;
    for (const StudyPlace& place : refusal.remaining()) {
        canRemove = canRemove || c->canRemoveFrom(place);
        column->addWidget(trcPlaceRow(c, place, i++));
    }
    auto* hint = libText(refusalHint(refusal, canRemove), libBody());
    hint->setObjectName(QStringLiteral("tutor-refusal-hint"));
    column->addWidget(hint);
    return card;
}

} // namespace qm
