#include "app/features/programme_requests/widgets/subject_row_card.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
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

namespace qm {

namespace {

constexpr int kSrcPadding = 16;

StyleOf srcSized(qreal points)
{
    return [points](const AppTheme& t) { return t.textTheme.labelMedium.withSize(points); };
}

// A text field that writes `text` as typed and follows it when the row changes it.
QMTextField* srcField(const QString& label, std::optional<QString> hint, Rx<QString>& text,
                      const QString& key)
{
    auto* field = new QMTextField(label, std::move(hint));
    field->lineEdit()->setObjectName(key);
    field->setText(text.peek());
    Rx<QString>* source = &text;
    QObject::connect(field, &QMTextField::textChanged, field,
                     [source](const QString& typed) { source->set(typed); });
    bindText(field->lineEdit(), text);
    return field;
}

} // namespace

SubjectRowCard::SubjectRowCard(std::shared_ptr<SubjectFormRow> row, const QString& key,
                               std::function<void()> remove, std::function<void()> pickReference,
                               std::function<void()> addReference, QWidget* parent)
    : QWidget(parent), _row(std::move(row)), _remove(std::move(remove))
{
    setObjectName(key);
    SubjectFormRow* r = _row.get();
    auto* inner = new QWidget;

    auto* title =
        srcField(QStringLiteral("Title"), std::nullopt, r->titleText, key + QStringLiteral("-title"));
    auto* compulsoryLabel = new QMLabel(QStringLiteral("Compulsory"), srcSized(11));
    auto* compulsory = new QMSwitch;
    compulsory->setObjectName(key + QStringLiteral("-compulsory"));
    compulsory->setAccessibleName(QStringLiteral("Compulsory"));
    bindChecked(
        compulsory, [r] { return r->compulsory(); }, [r](bool on) { r->compulsory.set(on); });
    auto* compulsoryColumn = new QWidget;
    auto* cc = new QVBoxLayout(compulsoryColumn);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(px(Space::xxs));
    cc->addWidget(compulsoryLabel, 0, Qt::AlignHCenter);
    cc->addWidget(compulsory, 0, Qt::AlignHCenter);
    auto* removeButton = new QMIconButton(QMIconKind::minusCircle, QStringLiteral("Remove subject"));
    removeButton->setObjectName(key + QStringLiteral("-remove"));
    QObject::connect(removeButton, &QAbstractButton::clicked, this, [this] {
        if (_remove) _remove();
    });
    _removeButton = removeButton;
    removeButton->setEnabled(bool(_remove));

    auto* code = srcField(QStringLiteral("Code (optional)"), QStringLiteral("e.g. MTH 101"), r->codeText,
                                                                            key + QStringLiteral("-code"));

    auto* waivable = new QWidget;
    auto* wl = new QHBoxLayout(waivable);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(new QMLabel(QStringLiteral("Waivable by a class"), srcSized(12)));
    auto* waivableSwitch = new QMSwitch;
    waivableSwitch->setObjectName(key + QStringLiteral("-waivable"));
    waivableSwitch->setAccessibleName(QStringLiteral("Waivable by a class"));
    bindChecked(
        waivableSwitch, [r] { return r->waivable(); }, [r](bool on) { r->waivable.set(on); });
    wl->addWidget(waivableSwitch);
    wl->addStretch(1);
    bindVisible(waivable, [r] { return r->compulsory(); });

    auto* referenceLine = consoleText(QString(), queueSmallSecondary(), key + QStringLiteral("-reference"));
    bindText(referenceLine, [r]() -> QString {
        const std::optional<QString> label = r->libraryCourseLabel();
        return label ? QStringLiteral("References library course: ") + *label
                     : QStringLiteral("New subject — mints its own course");
    });
    auto* pick = new QMButton(
        QString(),
        [pickReference] {
            if (pickReference) pickReference();
        },
        QMButtonVariant::text);
    pick->setObjectName(key + QStringLiteral("-pick"));
    bindProperty(pick, &QMButton::setLabel, [r]() -> QString {
        return r->libraryCourseLabel() ? QStringLiteral("Change")
                                       : QStringLiteral("Reference library course");
    });
    auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear reference"));
    clear->setObjectName(key + QStringLiteral("-clear"));
    QObject::connect(clear, &QAbstractButton::clicked, this, [r] { r->clearLibraryCourse(); });
    bindVisible(clear, [r] { return r->libraryCourseLabel().has_value(); });
    auto* referenceRow = new QWidget;
    auto* rl = new QHBoxLayout(referenceRow);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(px(Space::s));
    rl->addWidget(referenceLine, 1);
    rl->addWidget(pick);
    rl->addWidget(clear);

    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    top->addWidget(title, 1);
    top->addWidget(compulsoryColumn);
    top->addWidget(removeButton, 0, Qt::AlignVCenter);
    column->addLayout(top);
    column->addWidget(code);
    column->addWidget(waivable);
    column->addWidget(referenceRow);

    if (addReference) {
        auto* extras = new QWidget;
        auto* el = new QVBoxLayout(extras);
        el->setContentsMargins(0, 0, 0, 0);
        el->setSpacing(px(Space::xxs));
        auto* lines = new QWidget;
        auto* ll = new QVBoxLayout(lines);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->setSpacing(px(Space::xxs));
        autorun(lines, [r, ll, key] {
            const std::vector<SubjectReferencePick> picks = r->extraReferences();
            while (QLayoutItem* old = ll->takeAt(0)) {
                if (QWidget* w = old->widget()) w->deleteLater();
                delete old;
            }
            int index = 0;
            for (const auto& extra : picks) {
                auto* line = new QWidget;
                auto* h = new QHBoxLayout(line);
                h->setContentsMargins(0, 0, 0, 0);
                auto* text =
                    consoleText(QStringLiteral("Also references: ") + extra.label, queueSmallSecondary(),
                                               key + QStringLiteral("-extra-") + QString::number(index));
                h->addWidget(text, 1);
                auto* drop = new QMIconButton(QMIconKind::close, QStringLiteral("Remove ") + extra.label);
                drop->setObjectName(key + QStringLiteral("-extra-remove-") + QString::number(index));
                QObject::connect(drop, &QAbstractButton::clicked, drop,
                                 [r, index] { r->removeExtraReference(index); });
                h->addWidget(drop);
                ll->addWidget(line);
                ++index;
            }
        });
        el->addWidget(lines);
        auto* add = new QMButton(
            QStringLiteral("Add another library course"), [addReference] { addReference(); },
                           QMButtonVariant::text);
        add->setIconKind(QMIconKind::add);
        add->setObjectName(key + QStringLiteral("-add-reference"));
        el->addWidget(add, 0, Qt::AlignLeft);
        bindVisible(extras, [r] { return r->referencesLibrary(); });
        column->addWidget(extras);
    }

    auto* card = new QMCard(inner, kSrcPadding);
    layout::Column{card}.spacing(Space::none).attachTo(this);
}

void SubjectRowCard::setRemove(std::function<void()> remove)
{
    _remove = std::move(remove);
    if (_removeButton) _removeButton->setEnabled(bool(_remove));
}

} // namespace qm
