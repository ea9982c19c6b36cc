#include "app/features/institutions/mine/institution_detail_view.h"

#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/institution_site_card.h"
#include "app/core/shared_ui/name_policy_switch.h"
#include "app/features/institutions/mine/institution_detail_controller.h"
#include "platform/state/overlays.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using DetailWeak = std::weak_ptr<InstitutionDetailController>;

constexpr qreal kIdvMarkSize = 22;
constexpr int kIdvDialogWidth = 400;

QWidget* idvColumn(Space gap)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    return holder;
}

QVBoxLayout* idvLayout(QWidget* holder) { return static_cast<QVBoxLayout*>(holder->layout()); }

class AddAdministratorDialog : public QWidget
{
public:
    AddAdministratorDialog(OverlayResult<bool> done, std::shared_ptr<InstitutionDetailController> controller)
        : _done(done), _controller(std::move(controller))
    {
        setObjectName(QStringLiteral("administrator-dialog"));
        setMinimumWidth(kIdvDialogWidth);
        auto* title = directoryPlain(QStringLiteral("Add an administrator"), directoryPageTitle());
        auto* text = directoryPlain(QStringLiteral("Enter the email address they sign in to Quillmere with."),
                                                   directoryBody());
        _email = new QMTextField(QStringLiteral("Email address"));
        _email->setKeyboardType(Qt::ImhEmailCharactersOnly);
        _email->lineEdit()->setObjectName(QStringLiteral("administrator-email"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("administrator-cancel"));
        _add = new QMButton(QStringLiteral("Add"), [this] { submit(); });
        _add->setObjectName(QStringLiteral("administrator-add"));
        InstitutionDetailController* c = _controller.get();
        bindEnabled(_add, [c] { return !c->adminBusy(); });
        QObject::connect(_email, &QMTextField::submitted, this, [this] { submit(); });
        using namespace layout;
        Column{title, text, _email, Row{Stretch{1}, cancel, _add}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        _email->lineEdit()->setFocus(Qt::OtherFocusReason);
    }

private:
    void submit()
    {
        if (_controller->adminBusy.peek()) return;
        _controller->launch(
            appoint(_controller.get(), _email->text(), QPointer<AddAdministratorDialog>(this), _done));
    }

    static Job<> appoint(InstitutionDetailController* c, QString email,
                         QPointer<AddAdministratorDialog> dialog, OverlayResult<bool> done)
    {
        auto sent = c->appointAdministrator(email);
        const std::optional<QString> problem = co_await std::move(sent);
        if (!problem) {
            if (!done.isDone()) done.finish(true);
            co_return;
        }
        if (dialog) dialog->_email->setErrorText(problem);
    }

    OverlayResult<bool> _done;
    std::shared_ptr<InstitutionDetailController> _controller;
    QMTextField* _email;
    QMButton* _add;
};

class RemoveAdministratorDialog : public QWidget
{
public:
    RemoveAdministratorDialog(OverlayResult<bool> done, const QString& name)
    {
        setObjectName(QStringLiteral("administrator-remove-dialog"));
        setMinimumWidth(kIdvDialogWidth);
        auto* title =
            directoryPlain(QStringLiteral("Remove ") + name + QStringLiteral("?"), directoryPageTitle());
        title->setObjectName(QStringLiteral("administrator-remove-title"));
        auto* text = directoryPlain(QStringLiteral("They will no longer be able to approve students or change anything here."), directoryBody());
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("administrator-remove-cancel"));
        auto* remove = new QMButton(
            QStringLiteral("Remove"), [done] { done.finish(true); }, QMButtonVariant::text);
        remove->setDestructive(true);
        remove->setObjectName(QStringLiteral("administrator-remove-confirm"));
        using namespace layout;
        Column{title, text, Row{Stretch{1}, cancel, remove}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        cancel->setFocus(Qt::OtherFocusReason);
    }
};

Job<> idvAdd(std::shared_ptr<InstitutionDetailController> controller)
{
    auto shown = showDialog<bool>([controller](OverlayResult<bool> done) -> QWidget* {
        return new AddAdministratorDialog(done, controller);
    });
    co_await std::move(shown);
}

Job<> idvConfirmRemove(InstitutionDetailController* c, qm::api::InstitutionAdministratorDto person)
{
    if (!person.userId) co_return;
    const QString name = person.name.value_or(QStringLiteral("this administrator"));
    auto shown = showDialog<bool>(
        [name](OverlayResult<bool> done) -> QWidget* { return new RemoveAdministratorDialog(done, name); });
    const std::optional<bool> sure = co_await std::move(shown);
    if (!sure || !*sure) co_return;
    co_await c->removeAdministrator(*person.userId);
}

QWidget* administratorRow(const qm::api::InstitutionAdministratorDto& person, bool canManage, DetailWeak weak)
{
    const bool owner = person.role == qm::api::InstitutionAdministratorDtoRoleEnum::OWNER;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("administrator-") + person.userId.value_or(QString()));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
    layout->setSpacing(px(Space::m));
    // Every row is as tall as one with a remove button, so the rows keep one rhythm and the
    // button sits level with the person it removes.
    row->setMinimumHeight(QMIconButton::side + 2 * px(Space::xs));
    layout->addWidget(new QMIconView(owner ? QMIconKind::badge : QMIconKind::manageAccounts, kIdvMarkSize,
                                     QMIconView::ThemeColor(accentColor)),
                      0, Qt::AlignVCenter);
    QString second = owner ? QStringLiteral("Owner") : QStringLiteral("Administrator");
    if (person.email && !person.email->isEmpty()) second += QStringLiteral(" · ") + *person.email;
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::xxs));
    auto* name = directoryPlain(person.name.value_or(QStringLiteral("Someone")), directoryTitle());
    name->setObjectName(QStringLiteral("administrator-name"));
    text->addWidget(name);
    auto* line = directoryPlain(second, directorySecondary());
    line->setObjectName(QStringLiteral("administrator-line"));
    text->addWidget(line);
    layout->addLayout(text, 1);
    if (canManage && !owner) {
        auto* remove = new QMIconButton(QMIconKind::personRemove,
                                        QStringLiteral("Remove ") +
                                                       person.name.value_or(QStringLiteral("administrator")));
        remove->setObjectName(QStringLiteral("administrator-remove"));
        auto c = weak.lock();
        if (c) bindEnabled(remove, [raw = c.get()] { return !raw->adminBusy(); });
        QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, person] {
            if (auto p = weak.lock()) p->launch(idvConfirmRemove(p.get(), person));
        });
        layout->addWidget(remove, 0, Qt::AlignVCenter);
    }
    return row;
}

QWidget* detailClassCard(const qm::api::ClassDetailDto& klass, DetailWeak weak)
{
    auto* inner = idvColumn(Space::xxs);
    QVBoxLayout* column = idvLayout(inner);
    column->addWidget(
        directoryPlain(klass.title.value_or(QStringLiteral("Untitled class")), directoryTitle()));
    if (klass.levelLabel) column->addWidget(directoryPlain(*klass.levelLabel, directorySecondary()));
    const QString id = klass.classId.value_or(QString());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(Space::s));
    if (klass.canAdmit.value_or(false)) {
        auto* requests = directoryTextButton(joinRequestsLabel(klass.pendingRequests.value_or(0)),
                                             QMIconKind::personCheck, [weak, klass] {
                                                 if (auto c = weak.lock()) c->openJoinRequests(klass);
                                             });
        requests->setObjectName(QStringLiteral("institution-class-requests-") + id);
        auto* open = directoryTextButton(QStringLiteral("Open class"), QMIconKind::school, [weak, klass] {
            if (auto c = weak.lock()) c->openClassPage(klass);
        });
        open->setObjectName(QStringLiteral("institution-class-open-") + id);
        buttons->addWidget(requests);
        buttons->addWidget(open);
    }
    auto* staff = directoryTextButton(QStringLiteral("Teaching staff"), QMIconKind::groups, [weak, klass] {
        if (auto c = weak.lock()) c->openTutors(klass);
    });
    staff->setObjectName(QStringLiteral("institution-class-tutors-") + id);
    buttons->addWidget(staff);
    buttons->addStretch(1);
    column->addLayout(buttons);
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("institution-class-") + id);
    return card;
}

} // namespace

QWidget* administratorsSection(std::shared_ptr<InstitutionDetailController> controller)
{
    InstitutionDetailController* c = controller.get();
    DetailWeak weak = controller;
    auto* section = idvColumn(Space::s);
    section->setObjectName(QStringLiteral("institution-administrators"));
    QVBoxLayout* column = idvLayout(section);
    column->addWidget(directoryHeading(QStringLiteral("Administrators")));
    column->addWidget(directoryPlain(QStringLiteral("They can approve students into any class here, and add faculties, departments and classes."),
        directorySecondary()));
    auto* inner = idvColumn(Space::xs);
    auto* rows = idvColumn(Space::none);
    QVBoxLayout* rowsLayout = idvLayout(rows);
    autorun(rows, [rowsLayout, c, weak] {
        clearLayout(rowsLayout);
        const auto& admins = c->administrators();
        if (!admins) return;
        const bool canManage = admins->canManage.value_or(false);
        for (const auto& person :
             admins->administrators.value_or(std::vector<qm::api::InstitutionAdministratorDto>{}))
            rowsLayout->addWidget(administratorRow(person, canManage, weak));
    });
    idvLayout(inner)->addWidget(rows);
    auto* add = directoryTextButton(QStringLiteral("Add administrator"), QMIconKind::personAdd, [weak] {
        if (auto p = weak.lock()) p->launch(idvAdd(p));
    });
    add->setObjectName(QStringLiteral("administrator-open-add"));
    bindVisible(add, [c] { return c->administrators() && c->administrators()->canManage.value_or(false); });
    bindEnabled(add, [c] { return !c->adminBusy(); });
    idvLayout(inner)->addWidget(add, 0, Qt::AlignLeft);
    column->addWidget(directoryCard(inner));
    bindVisible(section, [c] { return c->administrators().has_value(); });
    return section;
}

InstitutionDetailView::InstitutionDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<InstitutionDetailController>(route, route.param(QStringLiteral("institutionId"))))
{
    setObjectName(QStringLiteral("institutionDetailView"));
    InstitutionDetailController* c = _controller.get();
    DetailWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Institution"), .refresh = refresh}, nullptr);
    QMAppBar* bar = page->appBar();
    autorun(bar, [bar, c] {
        const auto& inst = c->institution();
        bar->setTitle(inst && inst->name ? *inst->name : QStringLiteral("Institution"));
    });
    QVBoxLayout* column = page->column();

    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("institution-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    column->addWidget(administratorsSection(_controller));
    if (c->site())
        column->addWidget(new InstitutionSiteCard(c->site(), [weak](QString spaceId, bool on) {
            if (auto p = weak.lock()) p->setSiteClass(std::move(spaceId), on);
        }));
    column->addWidget(new NamePolicySection(&c->namePolicy, QStringLiteral("Real names in our classes")));

    auto* empty =
        new QMEmptyState(QStringLiteral("Nothing under this institution yet."), QMIconKind::hierarchy);
    empty->setObjectName(QStringLiteral("institution-empty"));
    bindVisible(empty, [c] { return c->nothingUnder(); });
    column->addWidget(empty);

    // Faculties.
    {
        auto* section = idvColumn(Space::s);
        section->setObjectName(QStringLiteral("institution-faculties"));
        idvLayout(section)->addWidget(directoryHeading(QStringLiteral("Faculties")));
        auto* rows = bindList(
            c->divisions,
            ListRows<qm::api::DivisionDto>{
                .key = [](const qm::api::DivisionDto& d) { return d.divisionId.value_or(QString()); },
                .create = [weak](const qm::api::DivisionDto& d) -> QWidget* {
                    QMCard* row = directoryRow(d.name.value_or(QStringLiteral("Untitled faculty")),
                                                               QStringLiteral("Faculty"), nullptr, [weak, d] {
                                                                   if (auto p = weak.lock())
                                                                       p->openDivision(d);
                                                               });
                    row->setObjectName(QStringLiteral("institution-faculty-") +
                                                      d.divisionId.value_or(QString()));
                    return row;
                },
            });
        rows->rowLayout()->setSpacing(px(Space::s));
        idvLayout(section)->addWidget(rows);
        bindVisible(section, [c] { return !c->divisions().empty(); });
        column->addWidget(section);
    }
    // Departments directly under it.
    {
        auto* section = idvColumn(Space::s);
        section->setObjectName(QStringLiteral("institution-departments"));
        idvLayout(section)->addWidget(directoryHeading(QStringLiteral("Departments")));
        idvLayout(section)->addWidget(directoryPlain(
            QStringLiteral("Directly under the institution — departments inside a faculty belong to it."),
                           directorySecondary()));
        auto* rows = bindList(
            c->departments,
            ListRows<qm::api::DepartmentDto>{
                .key = [](const qm::api::DepartmentDto& d) { return d.departmentId.value_or(QString()); },
                .create = [weak](const qm::api::DepartmentDto& d) -> QWidget* {
                    QMCard* row =
                        directoryRow(d.name.value_or(QStringLiteral("Untitled department")),
                                                     QStringLiteral("Department"), nullptr, [weak, d] {
                                                         if (auto p = weak.lock()) p->openDepartment(d);
                                                     });
                    row->setObjectName(QStringLiteral("institution-department-") +
                                                      d.departmentId.value_or(QString()));
                    return row;
                },
            });
        rows->rowLayout()->setSpacing(px(Space::s));
        idvLayout(section)->addWidget(rows);
        bindVisible(section, [c] { return !c->departments().empty(); });
        column->addWidget(section);
    }
    // Classes.
    {
        auto* section = idvColumn(Space::s);
        section->setObjectName(QStringLiteral("institution-classes"));
        idvLayout(section)->addWidget(directoryHeading(QStringLiteral("Classes")));
        auto* rows = idvColumn(Space::s);
        QVBoxLayout* rowsLayout = idvLayout(rows);
        autorun(rows, [rowsLayout, c, weak] {
            clearLayout(rowsLayout);
            for (const auto& klass : c->classes())
                rowsLayout->addWidget(detailClassCard(klass, weak));
        });
        idvLayout(section)->addWidget(rows);
        bindVisible(section, [c] { return !c->classes().empty(); });
        column->addWidget(section);
    }
    column->addStretch(1);

    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
