#include "app/features/institutions/mine/institutions_list_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/institutions/mine/institutions_list_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

InstitutionsListView::InstitutionsListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<InstitutionsListController>(route))
{
    setObjectName(QStringLiteral("institutionsListView"));
    InstitutionsListController* c = _controller.get();
    std::weak_ptr<InstitutionsListController> weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Institutions"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    column->addWidget(
        directoryPlain(QStringLiteral("A university, tutorial centre or school, with its faculties, "
                                                    "departments and classes. Separate from the subject taxonomy "
                                                    "students browse."),
                                      directoryBodySecondary()));

    // The create card; emptied whenever the list reloads.
    auto* name = new QMTextField(QStringLiteral("Name"));
    name->lineEdit()->setObjectName(QStringLiteral("institutions-create-name"));
    auto* type = new QMDropdown(QStringLiteral("Type"));
    type->setObjectName(QStringLiteral("institutions-create-type"));
    for (const auto& choice : InstitutionsListController::centreTypes())
        type->addItem(choice.label, choice.value);
    const auto submit = [weak, name, type] {
        auto p = weak.lock();
        if (!p || p->creating.peek()) return;
        const QString trimmed = name->text().trimmed();
        if (trimmed.isEmpty()) return;
        p->startCreate(type->currentData().toString(), trimmed);
    };
    auto* create = new QMButton(QStringLiteral("Create"), submit);
    create->setObjectName(QStringLiteral("institutions-create"));
    bindProperty(create, &QMButton::setBusy, c->creating);
    QObject::connect(name, &QMTextField::submitted, create, submit);
    auto* inner = new QWidget;
    auto* cardColumn = new QVBoxLayout(inner);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(px(Space::s));
    cardColumn->addWidget(directoryPlain(QStringLiteral("Create an institution"), directoryTitle()));
    cardColumn->addWidget(name);
    cardColumn->addWidget(directoryPlain(QStringLiteral("Type"), directorySecondary()));
    cardColumn->addWidget(type, 0, Qt::AlignLeft);
    cardColumn->addWidget(create, 0, Qt::AlignLeft);
    auto* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("institutions-create-card"));
    column->addWidget(card);
    autorun(card, [c, name, type] {
        if (c->loading()) {
            name->setText(QString());
            type->setCurrentIndex(0);
        }
    });

    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("institutions-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* rows = bindList(
        c->institutions,
        ListRows<qm::api::InstitutionDto>{
            .key =
                [](const qm::api::InstitutionDto& i) {
                    return i.institutionId.value_or(i.name.value_or(QString()));
                },
            .create = [weak](const qm::api::InstitutionDto& i) -> QWidget* {
                QMCard* row =
                    directoryRow(i.name.value_or(QStringLiteral("Untitled institution")),
                                                 InstitutionsListController::rowLine(i), nullptr, [weak, i] {
                                                     if (auto p = weak.lock()) p->open(i);
                                                 });
                row->setObjectName(QStringLiteral("institutions-row-") + i.institutionId.value_or(QString()));
                return row;
            },
        });
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    auto* empty = new QMEmptyState(QStringLiteral("You do not run an institution yet."), QMIconKind::school);
    empty->setObjectName(QStringLiteral("institutions-empty"));
    bindVisible(empty, [c] { return c->institutions().empty(); });
    column->addWidget(empty);
    column->addStretch(1);

    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
