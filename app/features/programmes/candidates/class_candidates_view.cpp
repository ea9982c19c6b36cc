#include "app/features/programmes/candidates/class_candidates_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/programmes/candidates/class_candidates_controller.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using CandidatesWeak = std::weak_ptr<ClassCandidatesController>;
constexpr int kCcvAvatarSize = 32;
constexpr qreal kCcvSpinnerSize = 16;

QWidget* candidateCard(const qm::api::ClassCandidateDto& candidate, ClassCandidatesController* c,
                       CandidatesWeak weak)
{
    PersonAvatarInput avatar;
    avatar.name = candidate.displayName;
    avatar.avatar = candidate.avatar;
    avatar.size = kCcvAvatarSize;
    PersonNameInput name;
    name.name = candidate.displayName;
    name.alias = candidate.alias;
    name.fallback = QStringLiteral("Unnamed");
    auto* person = new PersonName(name);
    person->setObjectName(QStringLiteral("candidate-name"));
    // The small title style of the theme in force.
    watchTheme(person, [person, name]() mutable {
        name.style = activeTheme().textTheme.titleSmall;
        person->setInput(name);
    });
    auto* spinner = new QMSpinner(kCcvSpinnerSize);
    spinner->setObjectName(QStringLiteral("candidate-busy"));
    bindVisible(spinner, [c, candidate] { return c->isBusy(candidate); });
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    top->addWidget(new PersonAvatar(avatar), 0, Qt::AlignVCenter);
    top->addWidget(person, 1, Qt::AlignVCenter);
    top->addWidget(spinner, 0, Qt::AlignVCenter);

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addLayout(top);
    if (candidate.email && !candidate.email->isEmpty()) {
        auto* email = directoryPlain(*candidate.email, directorySecondary());
        email->setObjectName(QStringLiteral("candidate-email"));
        column->addWidget(email);
    }
    auto* count = directoryPlain(ClassCandidatesController::countLine(candidate), directorySecondary());
    count->setObjectName(QStringLiteral("candidate-count"));
    column->addWidget(count);

    const auto subjects = candidate.subjects.value_or(std::vector<qm::api::CandidateSubjectDto>{});
    if (!subjects.empty()) {
        auto* chips = new QMFlow(px(Space::xs));
        chips->setObjectName(QStringLiteral("candidate-subjects"));
        for (const qm::api::CandidateSubjectDto& subject : subjects) {
            auto* chip = new QMChoiceChip(subject.courseTitle.value_or(QStringLiteral("Untitled")));
            chip->setObjectName(QStringLiteral("subject-") + subject.courseId.value_or(QString()));
            chip->setSelected(subject.taking.value_or(false));
            if (ClassCandidatesController::isLocked(subject)) {
                chip->setLeadingIcon(QMIconKind::lock);
                chip->setToolTip(ClassCandidatesController::lockReason(subject));
                chip->setAccessibleDescription(ClassCandidatesController::lockReason(subject));
                chip->setEnabled(false);
            } else {
                chip->setOnPressed([weak, candidate, subject] {
                    if (auto p = weak.lock()) p->launch(p->toggle(candidate, subject));
                });
                bindEnabled(chip, [c, candidate] { return !c->isBusy(candidate); });
            }
            chips->add(chip);
        }
        column->addWidget(chips);
    }
    auto* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("candidate-") + candidate.userId.value_or(QString()));
    return card;
}

} // namespace

ClassCandidatesView::ClassCandidatesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ClassCandidatesController>(route))
{
    setObjectName(QStringLiteral("classCandidatesView"));
    ClassCandidatesController* c = _controller.get();
    CandidatesWeak weak = _controller;
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Candidates"), .refresh = retry}, nullptr);
    QVBoxLayout* column = page->column();

    auto* failed = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), retry);
    failed->setObjectName(QStringLiteral("candidates-error"));
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return c->error().has_value(); });
    column->addWidget(failed);
    auto* empty =
        new QMEmptyState(QStringLiteral("Nobody has enrolled in this class yet."), QMIconKind::groups);
    empty->setObjectName(QStringLiteral("candidates-empty"));
    bindVisible(empty, [c] { return !c->error() && c->candidates().empty(); });
    column->addWidget(empty);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(px(Space::s));
    listColumn->addWidget(directoryPlain(QStringLiteral("Tap a subject to add or remove it for that candidate. Adding one puts them in its group; "
                       "they will see its study plan within the hour."),
        directorySecondary()));
    // A card is made again whenever its candidate's subjects change, so its chips show the answer.
    auto* rows = bindList(c->candidates,
                          ListRows<qm::api::ClassCandidateDto>{
                              .key =
                                  [](const qm::api::ClassCandidateDto& k) {
                                      QString key = k.userId.value_or(k.displayName.value_or(QString()));
                                      for (const auto& s :
                                           k.subjects.value_or(std::vector<qm::api::CandidateSubjectDto>{}))
                                          key += QLatin1Char('|') + s.courseId.value_or(QString()) +
                                                 QLatin1Char(s.taking.value_or(false) ? '+' : '-');
                                      return key;
                                  },
                              .create = [c, weak](const qm::api::ClassCandidateDto& k) -> QWidget* {
                                  return candidateCard(k, c, weak);
                              },
                          });
    rows->rowLayout()->setSpacing(px(Space::s));
    listColumn->addWidget(rows);
    bindVisible(list, [c] { return !c->error() && !c->candidates().empty(); });
    column->addWidget(list);
    column->addStretch(1);
    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
