#include "app/features/question_bank/widgets/passage_editor.h"

#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPassageDialogWidth = 560;
constexpr int kPassageMinLines = 8;
constexpr int kPassageMaxLines = 16;

} // namespace

std::optional<PassageDraft> passageDraftOf(const QString& content, const QString& title)
{
    const QString text = content.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QString name = title.trimmed();
    return PassageDraft{text, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
}

PassageEditor::PassageEditor(const QString& heading, const QString& content,
                             const std::optional<QString>& title, OverlayResult<PassageDraft> done)
{
    setObjectName(QStringLiteral("passage-editor"));
    setMinimumWidth(kPassageDialogWidth);
    setMaximumWidth(kPassageDialogWidth);
    auto* headingLabel = pageText(
        heading, [](const AppTheme& t) { return t.textTheme.titleLarge; },
        QStringLiteral("passage-editor-heading"));
    _titleField = new QMTextField(QStringLiteral("Title (optional)"));
    _titleField->setObjectName(QStringLiteral("passage-editor-title"));
    _title = _titleField->lineEdit();
    _title->setObjectName(QStringLiteral("passage-editor-title-input"));
    _titleField->setText(title.value_or(QString()));
    auto* contentArea = new QMTextArea(QStringLiteral("Passage (Markdown)"));
    contentArea->setLines(kPassageMinLines, kPassageMaxLines);
    _content = contentArea->editor();
    _content->setObjectName(QStringLiteral("passage-editor-content"));
    contentArea->setText(content);

    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("passage-editor-cancel"));
    _save = new QMButton(
        QStringLiteral("Save passage"),
                       [this, done] {
                           if (auto draft = passageDraftOf(_content->toPlainText(), _title->text()))
                               done.finish(*draft);
                       },
                       QMButtonVariant::primary);
    _save->setObjectName(QStringLiteral("passage-editor-save"));
    const auto follow = [this] {
        _save->setEnabled(passageDraftOf(_content->toPlainText(), QString()).has_value());
    };
    connect(_content, &QPlainTextEdit::textChanged, this, follow);
    follow();

    using namespace layout;
    Column{headingLabel, _titleField, contentArea, Row{Stretch{}, cancel, _save}.spacing(Space::s)}
        .spacing(Space::s)
        .margins(Space::l)
        .attachTo(this);
}

QCoro::Task<std::optional<PassageDraft>> showPassageEditor(QString heading, QString content,
                                                           std::optional<QString> title)
{
    return showDialog<PassageDraft>([heading, content, title](OverlayResult<PassageDraft> done) -> QWidget* {
        return new PassageEditor(heading, content, title, done);
    });
}

} // namespace qm
