#include "app/features/tutoring/views/my_tutoring_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/features/tutoring/widgets/activity_summary_card.h"
#include "platform/state/binding.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* mtvCourseSection(std::weak_ptr<MyTutoringController> weak,
                          const qm::api::MyTutoringCourseDto& course, int index)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* heading = libText(MyTutoringController::courseHeading(course), libTitle());
    heading->setObjectName(QStringLiteral("my-tutoring-heading-%1").arg(index));
    column->addWidget(heading);
    auto* role = libText(MyTutoringController::roleLine(course), libSecondary());
    role->setObjectName(QStringLiteral("my-tutoring-role-%1").arg(index));
    column->addWidget(role);
    auto* waiting = libText(MyTutoringController::waitingLine(course), libSecondary());
    waiting->setObjectName(QStringLiteral("my-tutoring-waiting-%1").arg(index));
    column->addWidget(waiting);
    column->addWidget(layout::divider());
    const auto classes = course.classes.value_or(std::vector<qm::api::MyTutoringClassDto>{});
    if (classes.empty()) {
        auto* none = libText(QStringLiteral("No class has seated you yet."), libSecondary());
        none->setObjectName(QStringLiteral("my-tutoring-no-class-%1").arg(index));
        column->addWidget(none);
    }
    int j = 0;
    for (const auto& klass : classes) {
        auto* row = new QMListTile(nullptr, klass.className.value_or(QStringLiteral("Class")),
                                                                     MyTutoringController::classLine(klass),
                                                                     QMListTile::chevron(), [weak, klass] {
                                                                         if (auto p = weak.lock())
                                                                             p->openClass(klass);
                                                                     });
        row->setObjectName(QStringLiteral("my-tutoring-class-%1-%2").arg(index).arg(j++));
        column->addWidget(row);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("my-tutoring-course-%1").arg(index));
    return card;
}

} // namespace

MyTutoringView::MyTutoringView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<MyTutoringController>(route))
{
    setObjectName(QStringLiteral("myTutoringView"));
    MyTutoringController* c = _controller.get();
    std::weak_ptr<MyTutoringController> weak = _controller;

    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage({.title = QStringLiteral("My tutoring"), .refresh = refresh}, this);

    QVBoxLayout* column = frame->column();
    auto* error = libText(QString(), libColoured(kLibraryRed));
    error->setObjectName(QStringLiteral("my-tutoring-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* empty = new QMEmptyState(QStringLiteral("You tutor no Library course yet."), QMIconKind::presenter);
    empty->setObjectName(QStringLiteral("my-tutoring-empty"));
    bindVisible(empty, [c] { return c->courses().empty() && !c->error(); });
    column->addWidget(empty);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(px(Space::s));
    autorun(body, [c, weak, bodyLayout] {
        libClear(bodyLayout);
        if (const auto summary = c->activity()) {
            auto* month = libHeading(QStringLiteral("This month"));
            month->setObjectName(QStringLiteral("my-tutoring-month"));
            bodyLayout->addWidget(month);
            bodyLayout->addWidget(makeActivitySummaryCard(*summary));
        }
        int i = 0;
        for (const auto& course : c->courses())
            bodyLayout->addWidget(mtvCourseSection(weak, course, i++));
    });
    column->addWidget(body);
    column->addStretch(1);
    followLoading(frame, [c] { return c->loading(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm
