#include "app/features/groups/create/group_create_view.h"

#include "app/core/screen/bind.h"
#include "app/features/groups/create/group_create_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_text_field.h"

#include <QVBoxLayout>

namespace qm {

GroupCreateView::GroupCreateView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<GroupCreateController>(route))
{
    setObjectName(QStringLiteral("groupCreateView"));
    GroupCreateController* c = _controller.get();
    std::weak_ptr<GroupCreateController> weak = _controller;
    auto* page = groupsPage(QStringLiteral("New Group"), {});
    QVBoxLayout* column = page->column();
    column->setSpacing(px(Space::m));

    auto* name = new QMTextField(QStringLiteral("Group name"));
    name->setObjectName(QStringLiteral("create-name"));
    column->addWidget(name);
    auto* course = new QMTextField(QStringLiteral("Course title (optional \u2014 defaults to group name)"));
    course->setObjectName(QStringLiteral("create-course"));
    column->addWidget(course);

    column->addWidget(groupsHeading(QStringLiteral("Visibility")));
    auto* visibility = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("create-visibility"));
    visibility->addOption({QStringLiteral("PRIVATE"), QStringLiteral("Private")});
    visibility->addOption({QStringLiteral("UNLISTED"), QStringLiteral("Unlisted")});
    visibility->onChosen = [c](const QString& value) {
        if (!value.isEmpty()) c->visibility.set(value);
    };
    bindProperty(visibility, &QMChipSet::setCurrent, c->visibility);
    column->addWidget(visibility);

    const auto toggle = [column](const QString& key, const QString& title, std::optional<QString> secondary,
                                 Rx<bool>& flag) {
        auto* row = new QMSwitchRow(title, std::move(secondary));
        row->setObjectName(key);
        bindChecked(row, flag, [&flag](bool on) { flag.set(on); });
        column->addWidget(row);
    };
    toggle(QStringLiteral("create-uploads"), QStringLiteral("Members may upload resources"), std::nullopt,
                                                            c->memberUploadAllowed);
    toggle(QStringLiteral("create-tests"),
        QStringLiteral("Members may create tests"),
            QStringLiteral("Off by default \u2014 test authoring is normally a coordinator power."),
                           c->memberTestCreateAllowed);
    toggle(QStringLiteral("create-approval"), QStringLiteral("Require approval to join"), std::nullopt,
                                                             c->requireJoinApproval);

    auto* error = groupsLabel(QString(), groupsError());
    error->setObjectName(QStringLiteral("create-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    const auto submit = [weak, name, course] {
        if (auto p = weak.lock()) p->launch(p->createGroup(name->text(), course->text()));
    };
    auto* create = new QMButton(QStringLiteral("Create Group"), submit);
    create->setObjectName(QStringLiteral("create-submit"));
    create->setFullWidth(true);
    bindProperty(create, &QMButton::setBusy, c->busy);
    column->addWidget(create);
    QObject::connect(name, &QMTextField::submitted, create, submit);
    QObject::connect(course, &QMTextField::submitted, create, submit);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace qm
