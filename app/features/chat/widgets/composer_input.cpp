#include "app/features/chat/widgets/composer_input.h"

#include "app/features/chat/controllers/chat_controller.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>

namespace qm {

namespace {

constexpr int kInputLines = 5;

// Not a picture (and not the menu's paste): the ordinary text paste.
Job<> pasteTextUnlessPicture(Job<bool> picture, QPointer<ComposerInput> field, bool fromMenu)
{
    const bool handled = co_await std::move(picture);
    if (field && !handled && !fromMenu) field->pasteText();
}

} // namespace

ComposerInput::ComposerInput(ChatController* c, QWidget* parent) : QMTextArea(QStringLiteral("Message"), {}, parent), _c(c)
{
    editor()->setObjectName(QStringLiteral("composerInput"));
    setLines(1, kInputLines);
    setMaxLength(ChatController::kMaxLength, Limit::cut);
    setCounterShown(false);
    setKeyHook([this](QKeyEvent* e) { return key(e); });
    setPasteHook([this] { return paste(); });
    setMenuHook([this](QMenu* menu) {
        if (!_c->canPastePictures()) return;
        QAction* picture = menu->addAction(QStringLiteral("Paste picture"));
        connect(picture, &QAction::triggered, this, [this] { pasteMaybePicture(true); });
    });
    connect(this, &QMTextArea::submitted, this, [this] { _c->launch(_c->send()); });
}

bool ComposerInput::key(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (_c->editing.peek()) {
            _c->cancelEdit();
            return true;
        }
        if (_c->replyTo.peek()) {
            _c->cancelReply();
            return true;
        }
    }
    if (e->key() == Qt::Key_Up && e->modifiers() == Qt::NoModifier) {
        const QList<QWidget*> rows = mentionRows();
        if (!rows.isEmpty()) {
            rows.back()->setFocus(Qt::TabFocusReason); // the row nearest the field
            return true;
        }
    }
    return false;
}

bool ComposerInput::paste()
{
    if (!_c->canPastePictures()) return false;
    pasteMaybePicture(false);
    return true;
}

void ComposerInput::pasteMaybePicture(bool fromMenu)
{
    _c->launch(pasteTextUnlessPicture(_c->pastePicture(fromMenu), QPointer<ComposerInput>(this), fromMenu));
}

namespace {

QList<QWidget*> rowsOf(QWidget* list)
{
    QList<QWidget*> rows;
    if (!list || !list->layout()) return rows;
    for (int i = 0; i < list->layout()->count(); ++i)
        if (QWidget* row = list->layout()->itemAt(i)->widget()) rows << row;
    return rows;
}

} // namespace

void ComposerInput::followMentions(QWidget* list)
{
    _mentions = list;
    for (QWidget* row : rowsOf(list)) row->installEventFilter(this); // built, not yet shown
}

QList<QWidget*> ComposerInput::mentionRows() const
{
    if (!_mentions || !_mentions->isVisibleTo(window())) return {};
    return rowsOf(_mentions);
}

bool ComposerInput::eventFilter(QObject* watched, QEvent* event)
{
    auto* row = qobject_cast<QWidget*>(watched);
    const QList<QWidget*> rows = row && row != editor() ? mentionRows() : QList<QWidget*>{};
    if (!rows.contains(row)) return QMTextArea::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        editor()->setFocus(Qt::OtherFocusReason); // the pick goes on; the caret comes back here
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int at = int(rows.indexOf(row));
        if (key == Qt::Key_Up) {
            rows[qMax(0, at - 1)]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Escape || (key == Qt::Key_Down && at + 1 == rows.size())) {
            editor()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Down) {
            rows[at + 1]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            editor()->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

} // namespace qm
