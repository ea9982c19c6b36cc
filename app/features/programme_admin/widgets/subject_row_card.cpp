#include "app/features/programme_admin/widgets/subject_row_card.h"

#include "app/core/screen/bind.h"
#include "app/features/institutions/widgets/directory_widgets.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm::programme_admin {

namespace {

QMSwitch* rowCardSwitch(const QString& name, const QString& key, Rx<bool>& value)
{
    auto* sw = new QMSwitch;
    sw->setObjectName(key);
    sw->setAccessibleName(name);
    Rx<bool>* held = &value;
    QObject::connect(sw, &QAbstractButton::clicked, sw, [held](bool on) { held->set(on); });
    autorun(sw, [sw, held] {
        const bool on = (*held)();
        if (sw->isChecked() != on) sw->setChecked(on);
    });
    return sw;
}

void rowCardBindField(QMTextField* field, Rx<QString>& value)
{
    Rx<QString>* held = &value;
    QObject::connect(field, &QMTextField::textChanged, field,
                     [held](const QString& text) { held->set(text); });
    autorun(field, [field, held] {
        const QString& text = (*held)();
        if (field->text() != text) field->setText(text);
    });
}

} // namespace

SubjectRowCard::SubjectRowCard(std::shared_ptr<SubjectFormRow> row, Actions actions, QWidget* parent)
    : QWidget(parent), _row(std::move(row))
{
    setObjectName(QStringLiteral("subject-row-card"));
    SubjectFormRow* r = _row.get();
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    auto* title = new QMTextField(QStringLiteral("Title"));
    title->lineEdit()->setObjectName(QStringLiteral("subject-row-title"));
    rowCardBindField(title, r->titleText);
    top->addWidget(title, 1);
    auto* compulsoryColumn = new QVBoxLayout;
    compulsoryColumn->setSpacing(2);
    compulsoryColumn->addWidget(new QMLabel(
        QStringLiteral("Compulsory"), [](const AppTheme& t) { return t.textTheme.labelSmall.withSize(11); }));
    compulsoryColumn->addWidget(
        rowCardSwitch(QStringLiteral("Compulsory"), QStringLiteral("subject-row-compulsory"), r->compulsory));
    top->addLayout(compulsoryColumn);
    auto* remove = new QMIconButton(QMIconKind::minusCircle, QStringLiteral("Remove subject"));
    remove->setObjectName(QStringLiteral("subject-row-remove"));
    remove->setEnabled(bool(actions.remove));
    if (actions.remove) QObject::connect(remove, &QAbstractButton::clicked, remove, actions.remove);
    top->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addSpacing(8);

    auto* code = new QMTextField(QStringLiteral("Code (optional)"), QStringLiteral("e.g. MTH 101"));
    code->lineEdit()->setObjectName(QStringLiteral("subject-row-code"));
    rowCardBindField(code, r->codeText);
    column->addWidget(code);

    auto* waivable = new QWidget;
    waivable->setObjectName(QStringLiteral("subject-row-waivable-line"));
    auto* waivableRow = new QHBoxLayout(waivable);
    waivableRow->setContentsMargins(0, px(Space::xs), 0, 0);
    waivableRow->setSpacing(px(Space::xs));
    waivableRow->addWidget(new QMLabel(QStringLiteral("Waivable by a class"), [](const AppTheme& t) {
        return t.textTheme.bodySmall.withSize(12);
    }));
    waivableRow->addWidget(rowCardSwitch(QStringLiteral("Waivable by a class"),
                                                        QStringLiteral("subject-row-waivable"), r->waivable));
    waivableRow->addStretch(1);
    bindVisible(waivable, [r] { return r->compulsory(); });
    column->addWidget(waivable);

    auto* reference = new QWidget;
    auto* referenceRow = new QHBoxLayout(reference);
    referenceRow->setContentsMargins(0, px(Space::xs), 0, 0);
    auto* line = directoryPlain(QString(), directorySecondary());
    line->setObjectName(QStringLiteral("subject-row-reference"));
    bindText(line, [r]() -> QString {
        const auto& label = r->libraryCourseLabel();
        return label ? QStringLiteral("References library course: ") + *label
                     : QStringLiteral("New subject — mints its own course");
    });
    referenceRow->addWidget(line, 1);
    auto* pick = directoryTextButton(QStringLiteral("Reference library course"), QMIconKind::book,
                                                    actions.pickReference);
    pick->setObjectName(QStringLiteral("subject-row-pick"));
    autorun(pick, [pick, r] {
        pick->setLabel(r->libraryCourseLabel() ? QStringLiteral("Change")
                                               : QStringLiteral("Reference library course"));
    });
    referenceRow->addWidget(pick);
    auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear reference"));
    clear->setObjectName(QStringLiteral("subject-row-clear"));
    QObject::connect(clear, &QAbstractButton::clicked, clear, [r] { r->clearLibraryCourse(); });
    bindVisible(clear, [r] { return r->libraryCourseLabel().has_value(); });
    referenceRow->addWidget(clear);
    column->addWidget(reference);

    if (actions.addReference) {
        auto* extras = new QWidget;
        extras->setObjectName(QStringLiteral("subject-row-extras"));
        auto* extraColumn = new QVBoxLayout(extras);
        extraColumn->setContentsMargins(0, 0, 0, 0);
        extraColumn->setSpacing(2);
        auto* lines = new QWidget;
        auto* linesLayout = new QVBoxLayout(lines);
        linesLayout->setContentsMargins(0, 0, 0, 0);
        extraColumn->addWidget(lines);
        autorun(lines, [linesLayout, r] {
            const auto& list = r->extraReferences();
            clearLayout(linesLayout);
            for (int i = 0; i < int(list.size()); ++i) {
                auto* holder = new QWidget;
                auto* h = new QHBoxLayout(holder);
                h->setContentsMargins(0, 0, 0, 0);
                auto* text = directoryPlain(QStringLiteral("Also references: ") + list[std::size_t(i)].label,
                                                           directorySecondary());
                text->setObjectName(QStringLiteral("subject-row-extra-") + QString::number(i));
                h->addWidget(text, 1);
                auto* drop = new QMIconButton(QMIconKind::close,
                                              QStringLiteral("Remove ") + list[std::size_t(i)].label);
                drop->setObjectName(QStringLiteral("subject-row-extra-remove-") + QString::number(i));
                QObject::connect(drop, &QAbstractButton::clicked, drop,
                                 [r, i] { r->removeExtraReference(i); });
                h->addWidget(drop);
                linesLayout->addWidget(holder);
            }
        });
        auto* more = directoryTextButton(QStringLiteral("Add another library course"), QMIconKind::add,
                                                        actions.addReference);
        more->setObjectName(QStringLiteral("subject-row-add-reference"));
        extraColumn->addWidget(more, 0, Qt::AlignLeft);
        bindVisible(extras, [r] { return r->referencesLibrary(); });
        column->addWidget(extras);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new QMCard(inner, 16));
}

} // namespace qm::programme_admin
