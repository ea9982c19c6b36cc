#include "app/features/tutoring/views/tutor_gaps_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/tutoring/controllers/tutor_gaps_controller.h"
#include "app/features/tutoring/library_course_label.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_switch.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* tgvRow(TutorGapsController* c, std::weak_ptr<TutorGapsController> weak,
                const qm::api::TutorGapCourseDto& row)
{
    const QString id = row.course ? row.course->courseId.value_or(QString()) : QString();
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::m));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::xs));
    auto* title = libText(libraryCourseLabel(row.course), libTitle());
    title->setObjectName(QStringLiteral("tutorGap-title-") + id);
    column->addWidget(title);
    int i = 0;
    for (const auto& reason : row.reasons.value_or(std::vector<qm::api::TutorGapReasonDto>{})) {
        auto* text = libText(TutorGapsController::reasonLine(reason), libSmallSecondary());
        text->setObjectName(QStringLiteral("tutorGap-reason-%1-%2").arg(id).arg(i++));
        column->addWidget(text);
    }
    if (c->canOpenInterest()) {
        auto* interest = new QHBoxLayout;
        interest->setSpacing(px(Space::s));
        auto* toggle = new QMSwitch;
        toggle->setObjectName(QStringLiteral("tutorGap-open-") + id);
        toggle->setAccessibleName(QStringLiteral("Open for tutor interest"));
        toggle->setChecked(row.openForInterest.value_or(false));
        toggle->setEnabled(!c->toggling().contains(id));
        QObject::connect(toggle, &QAbstractButton::toggled, toggle, [weak, row](bool on) {
            if (auto p = weak.lock()) p->launch(p->setOpenForInterest(row, on));
        });
        interest->addWidget(toggle);
        auto* label = libText(QStringLiteral("Open for tutor interest"), libSmall());
        label->setWordWrap(false);
        interest->addWidget(label);
        const QString offers = TutorGapsController::offersLabel(row);
        if (!offers.isEmpty()) {
            auto* chip = new QMStatusChip(offers, QMStatusTone::positive, true);
            chip->setObjectName(QStringLiteral("tutorGap-offers-") + id);
            interest->addWidget(chip);
        }
        interest->addStretch(1);
        column->addLayout(interest);
    }
    line->addLayout(column, 1);
    line->addWidget(new QMIconView(QMIconKind::chevronRight, 20,
                                   [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                    0, Qt::AlignVCenter);
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("tutorGap-") + id);
    card->setOnTap([weak, row] {
        if (auto p = weak.lock()) p->open(row);
    });
    return card;
}

} // namespace

TutorGapsView::TutorGapsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<TutorGapsController>(route))
{
    setObjectName(QStringLiteral("tutorGapsView"));
    TutorGapsController* c = _controller.get();
    std::weak_ptr<TutorGapsController> weak = _controller;

    QList<QWidget*> actions;
    // Asked again whenever the switches or the profile change, not only when the page is built.
    auto* offers = libDoor(QStringLiteral("Offers to help"), QMIconKind::none, [weak] {
        if (auto p = weak.lock()) p->openOffers();
    });
    offers->setObjectName(QStringLiteral("tutorGaps-offers"));
    bindVisible(offers, [c] { return c->canSeeOffers(); });
    actions.append(offers);
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage(
        {.title = QStringLiteral("Courses needing a tutor"), .actions = actions, .refresh = refresh}, this);
    QVBoxLayout* column = frame->column();

    auto* chips = new QHBoxLayout;
    chips->setSpacing(px(Space::s));
    const auto chip = [&](const QString& scope, const QString& label, const QString& key,
                          Rx<std::optional<qint64>>* total) {
        auto* item = new QMChoiceChip(label, [weak, scope] {
            if (auto p = weak.lock()) p->setScope(scope);
        });
        item->setObjectName(key);
        item->setKind(QMChipKind::filter);
        bindProperty(item, &QMChoiceChip::setSelected, [c, scope] { return c->scope() == scope; });
        bindProperty(item, &QMChoiceChip::setLabel, [total, label]() -> QString {
            const auto value = total->value();
            return value ? label + QStringLiteral(" · ") + QString::number(*value) : label;
        });
        chips->addWidget(item);
    };
    chip(TutorGapsController::shortScope,
         QStringLiteral("Need a tutor"), QStringLiteral("tutorGaps-scope-short"), &c->shortTotal);
    chip(TutorGapsController::inUseScope,
         QStringLiteral("All courses in classes"), QStringLiteral("tutorGaps-scope-inUse"), &c->inUseTotal);
    chips->addStretch(1);
    column->addLayout(chips);

    auto* error = libText(QString(), libColoured(kLibraryRed));
    error->setObjectName(QStringLiteral("tutorGaps-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(px(Space::s));
    autorun(body, [c, weak, bodyLayout] {
        libClear(bodyLayout);
        const auto rows = c->items();
        (void)c->toggling();
        if (c->loading() && rows.empty()) {
            bodyLayout->addWidget(new QMSpinner(), 0, Qt::AlignHCenter);
        } else if (!rows.empty() || c->error()) {
            for (const auto& row : rows)
                bodyLayout->addWidget(tgvRow(c, weak, row));
            if (c->hasMore()) {
                if (c->loadingMore()) {
                    auto* spinner = new QMSpinner();
                    spinner->setObjectName(QStringLiteral("tutorGaps-more-spinner"));
                    bodyLayout->addWidget(spinner, 0, Qt::AlignHCenter);
                } else {
                    auto* more = new QMButton(
                        QStringLiteral("Show more"),
                                       [weak] {
                                           if (auto p = weak.lock()) p->showMore();
                                       },
                                       QMButtonVariant::text);
                    more->setObjectName(QStringLiteral("tutorGaps-more"));
                    bodyLayout->addWidget(more, 0, Qt::AlignHCenter);
                }
            }
        } else {
            auto* empty = new QMEmptyState(
                c->scope() == TutorGapsController::inUseScope
                ? QStringLiteral("No class takes tutors from a Library course yet.")
                : QStringLiteral("Every course in use has the tutors it needs."), QMIconKind::presenter);
            empty->setObjectName(QStringLiteral("tutorGaps-empty"));
            bodyLayout->addWidget(empty);
        }
    });
    column->addWidget(body);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm
