#include "app/features/outlines/widgets/outline_prompts.h"

#include "app/features/outlines/widgets/guarded_dialog.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/leave_check.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

namespace qm {

Q_LOGGING_CATEGORY(lcOutlinePrompts, "qm.outlines.prompts", QtWarningMsg)
Q_LOGGING_CATEGORY(lcGuardedDialog, "qm.outlines.dialogs", QtWarningMsg)

namespace {

constexpr int kPromptWidth = 440;
constexpr int kPickWidth = 520;
constexpr int kImportWidth = 560;
constexpr int kImportMinLines = 8;
constexpr int kImportMaxLines = 14;
constexpr int kPickListHeight = 320;

QWidget* outlineButtonRow(QWidget* cancel, QWidget* confirm)
{
    return layout::Row{layout::Stretch{1}, cancel, confirm}.spacing(Space::s).widget();
}

} // namespace

QCoro::Task<> showOutlineTextPrompt(std::shared_ptr<LibraryOutlineController> controller,
                                    OutlineTextPromptRequest request)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return;
    OverlayOptions options;
    options.dismissible = false; // the prompt asks before it drops typed text
    auto shown = layer->showDialog<bool>(
        [controller, request](OverlayResult<bool> done) -> QWidget* {
            LibraryOutlineController* c = controller.get();
            auto* field = new QMTextField(request.label);
            auto* box = new GuardedDialog([field, request] { return field->text() != request.initialText; },
                                          [done] { done.dismiss(); });
            box->setObjectName(QStringLiteral("outline-prompt"));
            box->setMinimumWidth(kPromptWidth);
            auto* heading = spacesText(request.title, spacesStyle::titleMedium());
            field->setObjectName(QStringLiteral("outline-title-field"));
            field->setText(request.initialText);
            auto* error = spacesText(QString(), spacesStyle::errorSmall());
            error->setObjectName(QStringLiteral("outline-prompt-error"));
            c->editError.set(std::nullopt);
            bindText(error, [c] { return c->editError().value_or(QString()); });
            bindVisible(error, [c] { return c->editError().has_value(); });
            auto sent = std::make_shared<bool>(false);
            auto save = [field, request, done, sent, c] {
                if (c->busy.peek()) return;
                const QString text = field->text().trimmed();
                // Nothing to send (blank, or the title it already has): the prompt just closes.
                if (text.isEmpty() || text == request.initialText.trimmed()) {
                    done.dismiss();
                    return;
                }
                *sent = true;
                request.save(text);
            };
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [box] { box->askToClose(); }, QMButtonVariant::text);
            cancel->setObjectName(QStringLiteral("outline-prompt-cancel"));
            auto* confirm = new QMButton(QStringLiteral("Save"), save);
            confirm->setObjectName(QStringLiteral("outline-prompt-save"));
            bindProperty(confirm, &QMButton::setBusy, [c] { return c->busy(); });
            QObject::connect(field, &QMTextField::submitted, box, save);
            const int before = c->editsTaken.peek();
            autorun(box, [c, before, sent, done] {
                if (c->editsTaken() != before && *sent) done.finish(true);
            });
            layout::Column{heading, field, error, outlineButtonRow(cancel, confirm)}
                .spacing(Space::m)
                .margins(Space::l)
                .attachTo(box);
            field->setFocus(Qt::OtherFocusReason);
            field->lineEdit()->selectAll();
            return spacesDialogSurface(box);
        },
        options);
    co_await std::move(shown);
}

QCoro::Task<std::optional<OutlineChoice>> showOutlinePick(OutlinePickRequest request)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    auto shown = layer->showDialog<OutlineChoice>([request](OverlayResult<OutlineChoice> done) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("outline-pick"));
        box->setMinimumWidth(kPickWidth);
        auto* column = layout::Column{spacesText(request.title, spacesStyle::titleMedium())}
                           .spacing(Space::m)
                           .margins(Space::l)
                           .attachTo(box);
        if (!request.intro.isEmpty()) column->addWidget(spacesText(request.intro, spacesStyle::bodyMedium()));
        if (request.choices.empty()) {
            auto* empty = spacesText(request.emptyText, spacesStyle::bodySmallSecondary());
            empty->setObjectName(QStringLiteral("outline-pick-empty"));
            column->addWidget(empty);
        } else {
            auto* list = new QWidget;
            QBoxLayout* lines = layout::Column{}.spacing(Space::xxs).attachTo(list);
            for (const OutlineChoice& choice : request.choices) {
                auto* line = new QMButton(
                    choice.label, [done, choice] { done.finish(choice); }, QMButtonVariant::text);
                line->setObjectName(QStringLiteral("outline-pick-") + choice.id);
                lines->addWidget(line, 0, Qt::AlignLeft);
            }
            auto* scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(list);
            scroll->setMaximumHeight(kPickListHeight);
            column->addWidget(scroll);
        }
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("outline-pick-cancel"));
        column->addWidget(layout::Row{layout::Stretch{1}, cancel}.spacing(Space::s).widget());
        return spacesDialogSurface(box);
    });
    co_return co_await std::move(shown);
}

QMTextArea* outlineTextArea(int minLines, int maxLines)
{
    auto* area = new QMTextArea(QStringLiteral("Outline"),
                                QStringLiteral("# Calculus\n## Limits and continuity\n## Differentiation\n# Statistics"));
    area->setLines(minLines, maxLines);
    area->setHelperText(QStringLiteral("Topics, subtopics and points can be headings, numbers (1, 1.1, 1.1.1), "
                                       "bullets or indents."));
    return area;
}

QCoro::Task<std::optional<QString>>
showOutlineImportDialog(std::shared_ptr<LibraryOutlineController> controller)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    OverlayOptions options;
    options.dismissible = false;
    auto shown = layer->showDialog<QString>(
        [controller](OverlayResult<QString> done) -> QWidget* {
            LibraryOutlineController* c = controller.get();
            auto* name = new QMTextField(
                QStringLiteral("Name"), QStringLiteral("MTH 105 - Medicine, Zezo University"));
            QMTextArea* textArea = outlineTextArea(kImportMinLines, kImportMaxLines);
            QPlainTextEdit* text = textArea->editor();
            auto* box = new GuardedDialog(
                [name, text] { return !name->text().isEmpty() || !text->toPlainText().isEmpty(); },
                [done] { done.dismiss(); });
            box->setObjectName(QStringLiteral("outline-import-dialog"));
            auto* about = spacesText(
                QStringLiteral("Its topics are compared with this outline. You then see the outline as it "
                                                    "will be, decide each change, and make your own. Nothing changes until "
                                                    "you apply."),
                               spacesStyle::bodyMedium());
            name->setObjectName(QStringLiteral("import-label-field"));
            text->setObjectName(QStringLiteral("import-text-field"));
            auto* error = spacesText(QString(), spacesStyle::errorSmall());
            error->setObjectName(QStringLiteral("import-error"));
            c->importError.set(std::nullopt);
            c->importedSubmission.set(std::nullopt);
            bindText(error, [c] { return c->importError().value_or(QString()); });
            bindVisible(error, [c] { return c->importError().has_value(); });
            // The sentence is about what the fields held when Compare was pressed: typing into
            // either takes it away.
            auto clearError = [weak = std::weak_ptr<LibraryOutlineController>(controller)] {
                if (auto held = weak.lock()) held->importError.set(std::nullopt);
            };
            QObject::connect(name, &QMTextField::textChanged, box, clearError);
            QObject::connect(text, &QPlainTextEdit::textChanged, box, clearError);
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [box] { box->askToClose(); }, QMButtonVariant::text);
            cancel->setObjectName(QStringLiteral("import-cancel"));
            auto* send = new QMButton(QStringLiteral("Compare"), [c, name, text] {
                c->startImport(name->text(), text->toPlainText());
            });
            send->setObjectName(QStringLiteral("import-send"));
            bindEnabled(send, [c] { return !c->importing(); });
            bindProperty(send, &QMButton::setBusy, [c] { return c->importing(); });
            autorun(box, [c, done] {
                if (const auto id = c->importedSubmission()) done.finish(*id);
            });
            auto* content = new QWidget;
            layout::Column{about, name, textArea, error}.spacing(Space::m).margins(Space::none).attachTo(content);
            // The dialog's title stays on top and Compare at the foot; only the form scrolls.
            auto* scaffold = new QMOverlayScaffold(QStringLiteral("Import an outline into ") + c->title.peek(),
                                                   content, QMOverlayScaffold::actionRow({cancel, send}));
            scaffold->setPreferredWidth(kImportWidth);
            layout::Column{scaffold}.spacing(Space::none).margins(Space::none).attachTo(box);
            name->setFocus(Qt::OtherFocusReason);
            return box;
        },
        options);
    co_return co_await std::move(shown);
}

} // namespace qm
