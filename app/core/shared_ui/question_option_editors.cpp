#include "app/core/shared_ui/question_option_editors.h"

#include "app/core/attempts/player_types.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

std::vector<EditableQuestionOption>
editableOptionsOf(const std::optional<std::vector<qm::api::QuestionOptionDto>>& options, bool markFirst)
{
    std::vector<EditableQuestionOption> out;
    for (const auto& option : options.value_or(std::vector<qm::api::QuestionOptionDto>{})) {
        out.push_back({option.id, option.body.value_or(QString()), option.isCorrect.value_or(false)});
    }
    const bool anyCorrect = std::any_of(out.begin(), out.end(), [](const auto& o) { return o.correct; });
    if (markFirst && !anyCorrect && !out.empty()) {
        out.front().correct = true;
    }
    return out;
}

std::vector<qm::api::UpdateQuestionOptionRequest>
optionRequestsOf(const std::vector<EditableQuestionOption>& options)
{
    std::vector<qm::api::UpdateQuestionOptionRequest> out;
    for (std::size_t i = 0; i < options.size(); ++i) {
        qm::api::UpdateQuestionOptionRequest request;
        request.id = options[i].id;
        request.body = options[i].text.trimmed();
        request.isCorrect = options[i].correct;
        request.position = qint64(i);
        out.push_back(std::move(request));
    }
    return out;
}

void removeEditableOption(std::vector<EditableQuestionOption>& options, std::size_t index)
{
    if (index >= options.size()) {
        return;
    }
    const bool wasCorrect = options[index].correct;
    options.erase(options.begin() + qsizetype(index));
    if (wasCorrect && !options.empty()) {
        options.front().correct = true;
    }
}

QuestionOptionEditors::QuestionOptionEditors(std::vector<EditableQuestionOption> options, QWidget* parent)
    : QuestionOptionEditors(std::move(options), Shape{}, parent)
{}

QuestionOptionEditors::QuestionOptionEditors(std::vector<EditableQuestionOption> options, Shape shape,
                                             QWidget* parent)
    : QWidget(parent), _options(std::move(options)), _shape(std::move(shape))
{
    setObjectName(QStringLiteral("option-editors"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xs));
    v->addWidget(pageText(QStringLiteral("Options"), pageTitleStyle()));
    v->addWidget(pageText(QStringLiteral("Select the radio beside the correct option."), pageHintStyle()));
    _rows = new QVBoxLayout;
    _rows->setSpacing(px(Space::xs));
    v->addLayout(_rows);
    if (_shape.rows == Rows::open) {
        auto* add = new QMButton(
            QStringLiteral("Add option"),
            [this] {
                _options.push_back({std::nullopt, QString(), false});
                rebuild();
                if (onChanged) {
                    onChanged();
                }
            },
            QMButtonVariant::text);
        add->setIconKind(QMIconKind::add);
        add->setObjectName(QStringLiteral("option-add"));
        v->addWidget(add, 0, Qt::AlignLeft);
    }
    rebuild();
}

QString QuestionOptionEditors::letter(std::size_t index) const
{
    const std::optional<QString> given =
        index < _shape.letters.size() ? _shape.letters[index] : std::optional<QString>();
    return optionLetter(given, int(index));
}

void QuestionOptionEditors::rebuild()
{
    while (QLayoutItem* item = _rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->deleteLater();
        }
        delete item;
    }
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < _options.size() && !first; ++i) {
        if (_options[i].correct) {
            first = i;
        }
    }
    const bool removable = _shape.rows == Rows::open;
    const bool canRemove = _options.size() >= 3;
    const auto chosenTitle = [](const QString& letter) -> QString { return letter + QStringLiteral(" · correct"); };
    // Every radio as wide as the widest one chosen, so the option fields start on one line.
    int radioWidth = 0;
    for (std::size_t i = 0; i < _options.size(); ++i) {
        const QMCheckRow probe(QMCheckRow::Mark::radio, chosenTitle(letter(i)));
        radioWidth = std::max(radioWidth, probe.sizeHint().width());
    }
    for (std::size_t i = 0; i < _options.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("option-row-%1").arg(i));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        // The kit's radio row, drawn in both themes, with the option's letter beside its ring;
        // the chosen one says it is the correct option.
        const QString name = letter(i);
        auto* radio = new QMCheckRow(QMCheckRow::Mark::radio, first == i ? chosenTitle(name) : name);
        radio->setObjectName(QStringLiteral("option-correct-%1").arg(i));
        radio->setAccessibleName(first == i ? QStringLiteral("Option %1 is the correct answer").arg(name)
                                            : QStringLiteral("Make option %1 the correct answer").arg(name));
        radio->setFixedWidth(radioWidth);
        radio->setChecked(first == i);
        connect(radio, &QAbstractButton::clicked, this, [this, i] {
            for (std::size_t j = 0; j < _options.size(); ++j) {
                _options[j].correct = j == i;
            }
            // Rebuilt after the click is over, so the pressed radio is not deleted under it.
            QTimer::singleShot(0, this, [this] {
                rebuild();
                if (onChanged) {
                    onChanged();
                }
            });
        });
        auto* field = new QMTextField(QStringLiteral("Option"));
        field->setObjectName(QStringLiteral("option-field-%1").arg(i));
        field->lineEdit()->setObjectName(QStringLiteral("option-text-%1").arg(i));
        field->lineEdit()->setAccessibleName(QStringLiteral("Option %1").arg(name));
        field->setText(_options[i].text);
        connect(field, &QMTextField::textChanged, this, [this, i](const QString& text) {
            if (i < _options.size()) {
                _options[i].text = text;
            }
            if (onChanged) {
                onChanged();
            }
        });
        h->addWidget(radio, 0, Qt::AlignVCenter);
        h->addWidget(field, 1);
        if (removable) {
            const QString why = canRemove ? QStringLiteral("Remove option")
                                          : QStringLiteral("An MCQ needs at least two options");
            auto* remove = new QMIconButton(QMIconKind::close, why);
            remove->setObjectName(QStringLiteral("option-remove-%1").arg(i));
            remove->setToolTip(why);
            remove->setEnabled(canRemove);
            connect(remove, &QAbstractButton::clicked, this, [this, i] {
                QTimer::singleShot(0, this, [this, i] {
                    removeEditableOption(_options, i);
                    rebuild();
                    if (onChanged) {
                        onChanged();
                    }
                });
            });
            h->addWidget(remove);
        }
        _rows->addWidget(row);
    }
}

} // namespace qm
