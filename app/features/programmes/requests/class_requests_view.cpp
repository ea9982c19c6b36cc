#include "app/features/programmes/requests/class_requests_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/programmes/requests/class_requests_controller.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using RequestsWeak = std::weak_ptr<ClassRequestsController>;
constexpr int kCrvAvatarSize = 32;
constexpr int kCrvDialogWidth = 400;

class DeclineDialog : public QWidget
{
public:
    DeclineDialog(OverlayResult<bool> done, const QString& name)
    {
        setObjectName(QStringLiteral("decline-dialog"));
        setMinimumWidth(kCrvDialogWidth);
        auto* title = directoryPlain(QStringLiteral("Decline this request?"), directoryPageTitle());
        auto* text =
            directoryPlain(name + QStringLiteral(" will see that they were turned down. Declining does not "
                                                          "block them — they can apply again."),
                                                 directoryBody());
        text->setObjectName(QStringLiteral("decline-text"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("decline-cancel"));
        auto* decline = new QMButton(QStringLiteral("Decline"), [done] { done.finish(true); });
        decline->setObjectName(QStringLiteral("decline-confirm"));
        decline->setDestructive(true); // it turns the request down
        using namespace layout;
        Column{title, text, Row{Stretch{1}, cancel, decline}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        cancel->setFocus(Qt::OtherFocusReason);
    }
};

Job<> crvConfirmDecline(ClassRequestsController* c, qm::api::PendingJoinRequestDto request)
{
    const QString name = request.studentName && !request.studentName->trimmed().isEmpty()
                             ? *request.studentName
                             : QStringLiteral("The student");
    auto shown = showDialog<bool>(
        [name](OverlayResult<bool> done) -> QWidget* { return new DeclineDialog(done, name); });
    const std::optional<bool> sure = co_await std::move(shown);
    if (!sure || !*sure) co_return;
    co_await c->decline(std::move(request));
}

class RequestRow : public QWidget
{
public:
    RequestRow(const qm::api::PendingJoinRequestDto& request, ClassRequestsController* c, RequestsWeak weak)
    {
        const QString id = request.enrolmentId.value_or(QString());
        setObjectName(QStringLiteral("request-") + id);
        PersonAvatarInput avatar;
        avatar.name = request.studentName;
        avatar.avatar = request.avatar;
        avatar.size = kCrvAvatarSize;
        PersonNameInput name;
        name.name = request.studentName;
        name.alias = request.alias;
        name.fallback = QStringLiteral("Student");
        auto* person = new PersonName(name);
        person->setObjectName(QStringLiteral("request-name"));
        auto* top = new QHBoxLayout;
        top->setSpacing(px(Space::m));
        top->addWidget(new PersonAvatar(avatar), 0, Qt::AlignVCenter);
        top->addWidget(person, 1, Qt::AlignVCenter);

        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::xs));
        column->addLayout(top);
        const QString applied = ClassRequestsController::appliedLine(request);
        if (!applied.isEmpty()) {
            auto* line = directoryPlain(applied, directorySecondary());
            line->setObjectName(QStringLiteral("request-applied"));
            column->addWidget(line);
        }
        auto* subjects = directoryPlain(ClassRequestsController::subjectLine(request), directoryBody());
        subjects->setObjectName(QStringLiteral("request-subjects"));
        column->addWidget(subjects);
        auto* admit = new QMButton(QStringLiteral("Admit"), [weak, request] {
            if (auto p = weak.lock()) p->launch(p->admit(request));
        });
        admit->setObjectName(QStringLiteral("request-admit"));
        auto* decline = new QMButton(
            QStringLiteral("Decline"),
                           [weak, request] {
                               if (auto p = weak.lock()) p->launch(crvConfirmDecline(p.get(), request));
                           },
                           QMButtonVariant::text);
        decline->setObjectName(QStringLiteral("request-decline"));
        bindButtonState(
            admit, [] { return true; }, [c, request] { return c->isBusy(request); });
        bindEnabled(decline, [c, request] { return !c->isBusy(request); });
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(px(Space::s));
        buttons->addWidget(admit);
        buttons->addWidget(decline);
        buttons->addStretch(1);
        column->addLayout(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(directoryCard(inner));
    }
};

} // namespace

ClassRequestsView::ClassRequestsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ClassRequestsController>(route, route.param(QStringLiteral("spaceId"))))
{
    setObjectName(QStringLiteral("classRequestsView"));
    ClassRequestsController* c = _controller.get();
    RequestsWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Join requests"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("requests-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    auto* note = directoryPlain(
        QStringLiteral("Oldest first. Admitting keeps the subjects the student already chose — "
                                               "they are not asked again."),
                       directoryBodySecondary());
    bindVisible(note, [c] { return !c->requests().empty(); });
    column->addWidget(note);
    auto* rows =
        bindList(c->requests, ListRows<qm::api::PendingJoinRequestDto>{
                                  .key =
                                      [](const qm::api::PendingJoinRequestDto& r) {
                                          return r.enrolmentId.value_or(QStringLiteral("student:") +
                                              r.studentUserId.value_or(r.studentName.value_or(QString())));
                                      },
                                  .create = [c, weak](const qm::api::PendingJoinRequestDto& r) -> QWidget* {
                                      return new RequestRow(r, c, weak);
                                  },
                              });
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    auto* empty = new QMEmptyState(QStringLiteral("Nobody is waiting. Students who apply will appear here."),
                                                  QMIconKind::person);
    empty->setObjectName(QStringLiteral("requests-empty"));
    bindVisible(empty, [c] { return c->requests().empty(); });
    column->addWidget(empty);
    column->addStretch(1);
    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
