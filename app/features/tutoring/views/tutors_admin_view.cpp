#include "app/features/tutoring/views/tutors_admin_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/tutoring/controllers/tutors_admin_controller.h"
#include "app/features/tutoring/widgets/activity_summary_card.h"
#include "platform/state/binding.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* tavTutorCard(TutorsAdminController* c, std::weak_ptr<TutorsAdminController> weak,
                      const qm::api::TutorOverviewDto& tutor)
{
    const QString id = tutor.userId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* top = new QHBoxLayout;
    top->addWidget(libText(
        tutor.name && !tutor.name->isEmpty() ? *tutor.name : QStringLiteral("Unnamed tutor"), libTitle()), 1);
    // The activity (its figure, the way to its page) shows while "tutor_activity" is on.
    const auto activityShown = [c] { return bool(c->activityOn); };
    if (tutor.userId) {
        auto* chevron = new QMIconView(QMIconKind::chevronRight, 20,
                                       [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
        top->addWidget(chevron);
        bindVisible(chevron, activityShown);
    }
    column->addLayout(top);
    int i = 0;
    for (const auto& role : tutor.courses.value_or(std::vector<qm::api::TutorCourseRoleDto>{})) {
        auto* line = libText(TutorsAdminController::courseLine(role), libBody());
        line->setObjectName(QStringLiteral("tutor-course-%1-%2").arg(id).arg(i++));
        column->addWidget(line);
    }
    {
        auto* acts = libText(QString::number(tutor.activity30d.value_or(0)) +
                             QStringLiteral(" acts in the last 30 days"), libSmallSecondary());
        acts->setObjectName(QStringLiteral("tutor-acts-") + id);
        column->addWidget(acts);
        bindVisible(acts, activityShown);
    }
    const QString gaps = TutorsAdminController::gapsLine(tutor);
    if (!gaps.isEmpty()) {
        auto* line =
            libText(gaps, [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness)); });
        line->setObjectName(QStringLiteral("tutor-gaps-") + id);
        column->addWidget(line);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("tutor-card-") + id);
    autorun(card, [card, activityShown, weak, tutor] {
        if (!activityShown()) {
            card->setOnTap({});
            return;
        }
        card->setOnTap([weak, tutor] {
            if (auto p = weak.lock()) p->openActivity(tutor);
        });
    });
    return card;
}

} // namespace

TutorsAdminView::TutorsAdminView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<TutorsAdminController>(route))
{
    setObjectName(QStringLiteral("tutorsAdminView"));
    TutorsAdminController* c = _controller.get();
    std::weak_ptr<TutorsAdminController> weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage({.title = QStringLiteral("Tutors"), .refresh = refresh}, this);
    QVBoxLayout* column = frame->column();

    auto* field = new QMTextField(QStringLiteral("Find a tutor"));
    field->lineEdit()->setObjectName(QStringLiteral("tutorsAdminSearch"));
    field->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->setQuery(text);
    });
    column->addLayout(libSearchRow(field));

    auto* error = libText(QString(), libColoured(kLibraryRed));
    error->setObjectName(QStringLiteral("tutors-admin-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(px(Space::s));
    autorun(body, [c, weak, bodyLayout] {
        libClear(bodyLayout);
        const auto list = c->tutors();
        if (c->loading() && list.empty()) {
            bodyLayout->addWidget(new QMSpinner(), 0, Qt::AlignHCenter);
        } else if (!list.empty()) {
            for (const auto& tutor : list)
                bodyLayout->addWidget(tavTutorCard(c, weak, tutor));
        } else {
            auto* empty = new QMEmptyState(
                QStringLiteral("No Library course has tutors yet. Add them from a course in the Library."),
                               QMIconKind::presenter);
            empty->setObjectName(QStringLiteral("tutors-admin-empty"));
            bodyLayout->addWidget(empty);
        }
    });
    column->addWidget(body);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

TutorActivityView::TutorActivityView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<TutorActivityController>(route, route.param(QStringLiteral("userId"))))
{
    setObjectName(QStringLiteral("tutorActivityView"));
    TutorActivityController* c = _controller.get();
    std::weak_ptr<TutorActivityController> weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage({.title = c->title(), .refresh = refresh}, this);
    QVBoxLayout* column = frame->column();
    auto* error = libText(QString(), libColoured(kLibraryRed));
    error->setObjectName(QStringLiteral("tutor-activity-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    autorun(body, [c, bodyLayout] {
        libClear(bodyLayout);
        if (const auto summary = c->summary()) bodyLayout->addWidget(makeActivitySummaryCard(*summary));
    });
    column->addWidget(body);
    column->addStretch(1);
    followLoading(frame, [c] { return c->loading(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm
