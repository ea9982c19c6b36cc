#include "app/features/sme_disciplines/views/sme_library_view.h"

#include "app/core/library_admin/library_words.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/sme_ask_dialog.h"
#include "app/features/sme_disciplines/controllers/sme_library_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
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

using SmeWeak = std::weak_ptr<SmeLibraryController>;
using qm::api::SmeLibraryCourseDto;
using qm::api::SmeLibraryNodeDto;

Job<> slvAskFor(std::shared_ptr<SmeLibraryController> c, SmeLibraryNodeDto node)
{
    SmeLibraryController* raw = c.get();
    auto shown = showAskToBeSmeDialog(c, node.name, node.courseCount.value_or(0), [raw, node](QString text) {
        return raw->askFor(node, std::move(text));
    });
    co_await std::move(shown);
}

Job<> slvAskTutor(std::shared_ptr<SmeLibraryController> c, SmeLibraryCourseDto course)
{
    SmeLibraryController* raw = c.get();
    auto shown = showAskToTutorDialog(c, course.code, course.title, [raw, course](QString text) {
        return raw->askToTutor(course, std::move(text));
    });
    co_await std::move(shown);
}

QWidget* slvNodeCard(SmeLibraryController* c, SmeWeak weak, const SmeLibraryNodeDto& node, bool here)
{
    const QString id = node.disciplineId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::m));
    auto* name = libText(node.name.value_or(QString()), libTitle());
    auto* count = libText(libraryCourseCountLabel(node.courseCount.value_or(0)), libSmallSecondary());
    row->addWidget(layout::Column{name, count}.spacing(Space::xxs).widget(), 1);
    if (const auto standing = SmeLibraryController::standingLabel(node)) {
        auto* label = libText(*standing, libBody());
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("sme-standing-") + id);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    if (!here)
        row->addWidget(new QMIconView(QMIconKind::chevronRight, 20,
                                      [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                       0, Qt::AlignVCenter);
    column->addLayout(row);
    if (node.decisionNote && !node.decisionNote->isEmpty()) {
        auto* note = libText(*node.decisionNote, libSmall());
        note->setObjectName(QStringLiteral("sme-note-") + id);
        column->addWidget(note);
    }
    if (here && SmeLibraryController::mayAsk(node)) {
        auto* ask = new QMButton(
            SmeLibraryController::askLabel(node),
            [weak, node] {
                if (auto p = weak.lock()) p->launch(slvAskFor(p, node));
            },
            QMButtonVariant::secondary);
        ask->setObjectName(QStringLiteral("sme-ask-") + id);
        ask->setCompact(true);
        const bool busy = c->asking().contains(id);
        ask->setBusy(busy);
        ask->setEnabled(!busy);
        column->addWidget(ask, 0, Qt::AlignLeft);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName((here ? QStringLiteral("sme-here-") : QStringLiteral("sme-node-")) + id);
    if (!here)
        card->setOnTap([weak, node] {
            if (auto p = weak.lock()) p->open(node);
        });
    return card;
}

QWidget* slvCourseCard(SmeLibraryController* c, SmeWeak weak, const SmeLibraryCourseDto& course)
{
    const QString id = course.courseId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* head = new QVBoxLayout;
    head->setSpacing(px(Space::xxs));
    if (course.code && !course.code->isEmpty())
        head->addWidget(libText(*course.code, [](const AppTheme& t) {
            return t.textTheme.labelMedium.withColor(QMTagColorsOf::secondaryText(t));
        }));
    head->addWidget(libText(course.title.value_or(QString()), libTitle()));
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::m));
    row->addLayout(head, 1);
    if (const auto standing = SmeLibraryController::tutorStandingLabel(course)) {
        auto* label = libText(*standing, libBody());
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("sme-course-standing-") + id);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    column->addLayout(row);
    if (course.decisionNote && !course.decisionNote->isEmpty()) {
        auto* note = libText(*course.decisionNote, libSmall());
        note->setObjectName(QStringLiteral("sme-course-note-") + id);
        column->addWidget(note);
    }
    if (course.mayAskToTutor.value_or(false)) {
        auto* ask = libDoor(SmeLibraryController::askToTutorLabel(course), QMIconKind::none, [weak, course] {
            if (auto p = weak.lock()) p->launch(slvAskTutor(p, course));
        });
        ask->setObjectName(QStringLiteral("sme-ask-tutor-") + id);
        ask->setEnabled(!c->asking().contains(id));
        column->addWidget(ask, 0, Qt::AlignLeft);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("sme-course-") + id);
    return card;
}

} // namespace

SmeLibraryView::SmeLibraryView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<SmeLibraryController>(route))
{
    setObjectName(QStringLiteral("smeLibraryView"));
    SmeLibraryController* c = _controller.get();
    SmeWeak weak = _controller;

    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage({.title = QStringLiteral("Library"), .refresh = refresh}, this);

    QVBoxLayout* column = frame->column();
    column->addWidget(
        libText(QStringLiteral("Find the discipline you know and ask to be its SME. An admin decides. "
                                             "Once approved, its courses' shared questions come to your Home to vet."),
                               libSecondary()));
    auto* field = new QMTextField(QStringLiteral("Search courses by code or title"));
    field->lineEdit()->setObjectName(QStringLiteral("sme-library-search"));
    field->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->setQuery(text);
    });
    QHBoxLayout* searchRow = libSearchRow(field);
    column->addLayout(searchRow);

    auto* place = new QWidget;
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->setSpacing(px(Space::s));
    autorun(place, [c, weak, placeLayout] {
        libClear(placeLayout);
        (void)c->asking();
        const auto steps = c->trail();
        if (!steps.empty()) {
            auto* flow = new QMFlow(px(Space::xxs));
            flow->setObjectName(QStringLiteral("sme-library-trail"));
            auto* root = libDoor(QStringLiteral("Library"), QMIconKind::none, [weak] {
                if (auto p = weak.lock()) p->goTo(std::nullopt);
            });
            root->setObjectName(QStringLiteral("sme-library-trail-root"));
            flow->add(root);
            for (size_t i = 0; i + 1 < steps.size(); ++i) {
                flow->add(new QMIconView(QMIconKind::chevronRight, 16,
                                         [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
                auto* step = libDoor(steps[i].name.value_or(QString()), QMIconKind::none,
                                     [weak, id = steps[i].disciplineId] {
                                         if (auto p = weak.lock()) p->goTo(id);
                                     });
                step->setObjectName(QStringLiteral("sme-library-trail-") +
                                                   steps[i].disciplineId.value_or(QString()));
                flow->add(step);
            }
            placeLayout->addWidget(flow);
        }
        if (const auto here = c->current()) placeLayout->addWidget(slvNodeCard(c, weak, *here, true));
        const auto children = c->children();
        if (!children.empty()) {
            placeLayout->addWidget(libHeading(c->currentDiscipline() ? QStringLiteral("Beneath this")
                                                                     : QStringLiteral("Disciplines")));
            for (const auto& child : children)
                placeLayout->addWidget(slvNodeCard(c, weak, child, false));
        }
    });
    column->addWidget(place);

    auto* courses = new QWidget;
    auto* coursesLayout = new QVBoxLayout(courses);
    coursesLayout->setContentsMargins(0, 0, 0, 0);
    coursesLayout->setSpacing(px(Space::s));
    autorun(courses, [c, weak, courses, coursesLayout] {
        libClear(coursesLayout);
        const bool shown = c->showsCourses();
        courses->setVisible(shown);
        if (!shown) return;
        (void)c->asking();
        coursesLayout->addWidget(libHeading(QStringLiteral("Courses")));
        const auto list = c->courses();
        if (list.empty() && c->fetchingCourses()) {
            coursesLayout->addWidget(new QMSpinner(), 0, Qt::AlignHCenter);
        } else if (list.empty()) {
            auto* none = libText(QStringLiteral("No courses here."), libSecondary());
            none->setObjectName(QStringLiteral("sme-library-no-courses"));
            coursesLayout->addWidget(none);
        } else {
            for (const auto& course : list)
                coursesLayout->addWidget(slvCourseCard(c, weak, course));
        }
    });
    column->addWidget(courses);

    auto* more = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock()) p->showMore();
        },
        QMButtonVariant::text);
    more->setObjectName(QStringLiteral("sme-library-more"));
    bindText(more, [c]() -> QString {
        return QStringLiteral("Show more (") + QString::number(c->courses().size()) +
                              QStringLiteral(" of ") + QString::number(c->totalCourses()) +
                                             QStringLiteral(")");
    });
    bindVisible(more, [c] { return c->showsCourses() && c->hasMoreCourses(); });
    bindEnabled(more, [c] { return !c->fetchingCourses(); });
    column->addWidget(more, 0, Qt::AlignHCenter);
    column->addStretch(1);
    libFollowTree(frame, c);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm
