#include "widgets/qm_text_area.h"

#include "theme/theme_host.h"
#include "widgets/qm_control_paint.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace qm {

namespace {
constexpr qreal kFooterGap = 4;
constexpr int kDefaultWidth = 320;
constexpr int kMinimumWidth = 120;
constexpr int kWrapSlack = 4;

TextStyle inputStyle(const AppTheme& t) { return t.textTheme.bodyLarge.withLineHeight(0); }

// Pasted text arrives as plain text, whatever the source offered. Under a hard limit a paste,
// a drop or a typed key keeps only what fits (`room`: what the text may still take once the
// selection it replaces is gone).
class PlainEditor : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    std::function<qsizetype()> room = [] { return std::numeric_limits<qsizetype>::max(); };
    std::function<void(QMenu*)> menuHook;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText()) return;
        QString text = source->text();
        if (const qsizetype fits = qMax<qsizetype>(0, room()); text.size() > fits) {
            text.truncate(fits);
            if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
        }
        if (!text.isEmpty()) insertPlainText(text);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString typed = e->text();
        const bool types = !typed.isEmpty() && !(e->modifiers() & Qt::ControlModifier) &&
                           (typed.front().isPrint() || typed.front().isSurrogate() || e->key() == Qt::Key_Return ||
                            e->key() == Qt::Key_Enter);
        if (types && typed.size() > room()) return; // full: the key types nothing
        QPlainTextEdit::keyPressEvent(e);
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        QMenu* menu = createStandardContextMenu(e->pos());
        if (menuHook) menuHook(menu);
        menu->exec(e->globalPos());
        delete menu;
    }
};

PlainEditor* plain(QPlainTextEdit* edit) { return static_cast<PlainEditor*>(edit); }
} // namespace

QMTextArea::QMTextArea(const QString& label, std::optional<QString> hint, QWidget* parent)
    : QWidget(parent),
      _label(label),
      _hint(std::move(hint)),
      _edit(new PlainEditor(this)),
      _float(this)
{
    // Preferred, not Fixed, upright: a fixed policy caps the height at the size hint, which is
    // taken before the field knows its width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusProxy(_edit);
    setCursor(Qt::IBeamCursor);
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setTabChangesFocus(true);
    _edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->document()->setDocumentMargin(0);
    _edit->setAccessibleName(label);
    _edit->installEventFilter(this);
    connect(_edit, &QPlainTextEdit::textChanged, this, &QMTextArea::textEdited);
    plain(_edit)->room = [this]() -> qsizetype {
        if (_limit != Limit::cut || !_maxLength) return std::numeric_limits<qsizetype>::max();
        return *_maxLength - (_edit->toPlainText().size() - _edit->textCursor().selectedText().size());
    };
    _float.setAt(labelFloats());
    watchTheme(this, [this] { applyTheme(); });
}

QString QMTextArea::text() const { return _edit->toPlainText(); }

void QMTextArea::setText(const QString& text)
{
    if (text == _edit->toPlainText()) return;
    _edit->setPlainText(text);
}

void QMTextArea::setLabel(const QString& label)
{
    _label = label;
    _edit->setAccessibleName(label);
    update();
}

void QMTextArea::setHint(std::optional<QString> hint)
{
    _hint = std::move(hint);
    _edit->setPlaceholderText(labelFloats() && _hint ? *_hint : QString());
}

void QMTextArea::setHelperText(std::optional<QString> helper)
{
    _helper = std::move(helper);
    updateGeometry();
    update();
}

void QMTextArea::setErrorText(std::optional<QString> error)
{
    _error = std::move(error);
    updateGeometry();
    update();
}

void QMTextArea::setMaxLength(std::optional<int> maxLength, Limit limit)
{
    _maxLength = maxLength;
    _limit = limit;
    updateGeometry();
    update();
}

bool QMTextArea::overLimit() const { return _maxLength && _edit->toPlainText().size() > *_maxLength; }

QString QMTextArea::counterText() const
{
    if (!_maxLength || !_counterShown) return {};
    return QString::number(_edit->toPlainText().size()) + QLatin1Char('/') + QString::number(*_maxLength);
}

void QMTextArea::setCounterShown(bool shown)
{
    _counterShown = shown;
    updateGeometry();
    update();
}

void QMTextArea::setKeyHook(std::function<bool(QKeyEvent*)> hook) { _keyHook = std::move(hook); }

void QMTextArea::setPasteHook(std::function<bool()> hook) { _pasteHook = std::move(hook); }

void QMTextArea::pasteText() { _edit->paste(); }

void QMTextArea::setMenuHook(std::function<void(QMenu*)> hook) { plain(_edit)->menuHook = std::move(hook); }

void QMTextArea::setLines(int minLines, int maxLines)
{
    _minLines = qMax(1, minLines);
    _maxLines = qMax(_minLines, maxLines);
    _lastLines = -1;
    followLines();
}

void QMTextArea::setReadOnly(bool readOnly)
{
    _edit->setReadOnly(readOnly);
    applyTheme();
    update();
}

bool QMTextArea::isReadOnly() const { return _edit->isReadOnly(); }

void QMTextArea::setEnabledState(bool enabled)
{
    _edit->setEnabled(enabled);
    update();
}

bool QMTextArea::labelFloats() const { return _edit->hasFocus() || !_edit->toPlainText().isEmpty(); }

void QMTextArea::followLines()
{
    // The scroll bar only once the text runs past the most lines: a bar that shows while the box
    // is still growing narrows the text, which then needs one more line and keeps the bar.
    const int w = width() > 0 && isVisible() ? width() : kDefaultWidth;
    const int lines = linesAt(editorWidthFor(w));
    _edit->setVerticalScrollBarPolicy(lines > _maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int shown = qBound(_minLines, lines, _maxLines);
    if (shown != _lastLines) {
        _lastLines = shown;
        updateGeometry();
    }
}

void QMTextArea::textEdited()
{
    if (stopAtLimit()) return; // comes back here once, within the limit
    animateLabel();
    followLines();
    update(); // the counter
    Q_EMIT textChanged(_told);
}

bool QMTextArea::stopAtLimit()
{
    const QString text = _edit->toPlainText();
    if (_limit != Limit::cut || !_maxLength || text.size() <= *_maxLength) {
        _told = text;
        return false;
    }
    // What the last edit put in (the text between what it kept of the start and of the end) loses
    // its own end beyond the maximum, so the text around it and the caret after it stay; a text
    // that was already too long keeps its start.
    const int length = int(text.size());
    const int before = int(_told.size());
    int start = 0;
    while (start < qMin(length, before) && text.at(start) == _told.at(start))
        ++start;
    int tail = 0;
    while (tail < qMin(length, before) - start && text.at(length - 1 - tail) == _told.at(before - 1 - tail))
        ++tail;
    const int excess = length - *_maxLength;
    int end = length - tail;
    int from = end - excess;
    if (from < start) {
        from = *_maxLength;
        end = length;
    }
    if (from > 0 && text.at(from - 1).isHighSurrogate()) --from;
    QTextCursor cut(_edit->document());
    cut.setPosition(from);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    cut.joinPreviousEditBlock(); // one undo step takes back the edit and its cut together
    cut.removeSelectedText();
    cut.endEditBlock();
    return true;
}

void QMTextArea::animateLabel()
{
    _edit->setPlaceholderText(labelFloats() && _hint ? *_hint : QString());
    _float.moveTo(labelFloats());
}

void QMTextArea::applyTheme()
{
    const AppTheme& t = activeTheme();
    _edit->setFont(inputStyle(t).font(appTextScale()));
    const QColor text = _edit->isReadOnly() ? QMTagColorsOf::secondaryText(t) : t.textTheme.bodyLarge.color;
    // The style sheet only strips the frame and the background; it carries no text.
    _edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: transparent; padding: 0;"
                                        " color: %1; selection-background-color: %2;"
                                        " selection-color: #FFFFFF; }")
                             .arg(text.name(QColor::HexArgb), QColor::fromRgba(colors::brandBlue).name()));
    _edit->viewport()->setAutoFillBackground(false);
    QPalette p = _edit->palette();
    p.setColor(QPalette::PlaceholderText, QMTagColorsOf::secondaryText(t));
    p.setColor(QPalette::Text, text);
    _edit->setPalette(p);
    _lastLines = -1;
    updateGeometry();
    placeEditor();
}

// The editor's lines stand on whole pixels.
qreal QMTextArea::lineSpacing() const { return std::ceil(QFontMetricsF(_edit->font()).lineSpacing()); }

qreal QMTextArea::floatingLabelHeight() const { return outlinedFieldFloatedLabelHeight(); }

qreal QMTextArea::footerHeight() const { return footerHeightAt(width() > 0 ? width() : kDefaultWidth); }

QString QMTextArea::footerText() const { return _error ? *_error : _helper.value_or(QString()); }

qreal QMTextArea::footerHeightAt(int width) const
{
    if (!_error && !_helper && counterText().isEmpty()) return 0;
    // The sentence wraps to the field's width beside the counter, never cut off.
    const InputStyle& in = activeTheme().input;
    const qreal room = width - 2 * in.paddingH - outlinedFieldCounterWidth(counterText());
    return kFooterGap + outlinedFieldFooterHeight(footerText(), room);
}

int QMTextArea::editorWidthFor(int width) const
{
    const InputStyle& in = activeTheme().input;
    return qMax(1, int(width - 1 - 2 * in.paddingH));
}

int QMTextArea::linesAt(int editorWidth) const
{
    // The text laid out as the editor wraps it (a little narrower, for the cursor and rounding:
    // one line too many shows a blank line, one too few a scroll bar), counted only up to the
    // most lines shown plus one.
    editorWidth -= _edit->cursorWidth() + kWrapSlack;
    const QFont font = _edit->font();
    QTextOption option = _edit->document()->defaultTextOption();
    option.setWrapMode(_edit->wordWrapMode());
    int lines = 0;
    for (QTextBlock block = _edit->document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font);
        layout.setTextOption(option);
        layout.beginLayout();
        int blockLines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(editorWidth);
            ++blockLines;
            if (lines + blockLines > _maxLines) break;
        }
        layout.endLayout();
        lines += qMax(1, blockLines);
        if (lines > _maxLines) break; // one past the most is enough to know it scrolls
    }
    return lines;
}

int QMTextArea::shownLines() const
{
    const int w = width() > 0 && isVisible() ? width() : kDefaultWidth;
    return qBound(_minLines, linesAt(editorWidthFor(w)), _maxLines);
}

int QMTextArea::boxHeightFor(int lines) const
{
    const InputStyle& in = activeTheme().input;
    return int(std::ceil(2 * in.paddingV + lines * lineSpacing() + 2));
}

int QMTextArea::heightForWidth(int width) const
{
    const int lines = qBound(_minLines, linesAt(editorWidthFor(width)), _maxLines);
    return int(std::floor(floatingLabelHeight() / 2)) + boxHeightFor(lines) + int(std::ceil(footerHeightAt(width)));
}

QSize QMTextArea::sizeHint() const
{
    const int w = width() > 0 ? width() : kDefaultWidth;
    return {kDefaultWidth, heightForWidth(w)};
}

QSize QMTextArea::minimumSizeHint() const
{
    const int lines = _minLines;
    return {kMinimumWidth, int(std::floor(floatingLabelHeight() / 2)) + boxHeightFor(lines) +
                               int(std::ceil(footerHeight()))};
}

QRectF QMTextArea::boxRect() const
{
    const qreal top = std::floor(floatingLabelHeight() / 2);
    return QRectF(0.5, top + 0.5, width() - 1, height() - top - std::ceil(footerHeight()) - 1);
}

void QMTextArea::placeEditor()
{
    const InputStyle& in = activeTheme().input;
    const QRectF box = boxRect();
    // The editor reaches into the bottom padding a little: its own line layout rounds each line,
    // and the shown lines must fit without a scroll bar.
    _edit->setGeometry(int(box.left() + in.paddingH), int(box.top() + in.paddingV),
                       qMax(0, int(box.width() - 2 * in.paddingH)),
                       qMax(0, int(box.height() - 1.5 * in.paddingV)));
}

void QMTextArea::resizeEvent(QResizeEvent* event)
{
    placeEditor();
    followLines();
    // The least height holds the footer's sentence as it wraps at the current width, so a new
    // width asks the layout again: else it keeps the least height worked out at the width the area
    // had before it was laid out, and the form around it grows by the lines the sentence took there.
    if (footerText().isEmpty() && counterText().isEmpty()) return;
    if (event->oldSize().width() != width()) updateGeometry();
}

void QMTextArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(event);
}

bool QMTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _edit) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            animateLabel();
            update();
            if (event->type() == QEvent::FocusOut) Q_EMIT focusLeft();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (_keyHook && _keyHook(key)) return true;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                Q_EMIT submitted(_edit->toPlainText());
                return true;
            }
            if (key->matches(QKeySequence::Paste) && _pasteHook && _pasteHook()) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QMTextArea::mousePressEvent(QMouseEvent*) { _edit->setFocus(Qt::MouseFocusReason); }

void QMTextArea::paintEvent(QPaintEvent*)
{
    const InputStyle& in = activeTheme().input;
    OutlinedField field;
    field.box = boxRect();
    field.label = _label;
    field.floated = _float.value();
    field.restY = field.box.top() + in.paddingV + lineSpacing() / 2;
    field.labelWidth = field.box.width() - 2 * in.paddingH;
    field.focused = _edit->hasFocus();
    field.enabled = _edit->isEnabled() && isEnabled();
    field.readOnly = _edit->isReadOnly();
    field.error = _error.has_value() || overLimit();
    if (const qreal footer = footerHeight(); footer > 0) {
        const qreal lh = footer - kFooterGap;
        field.footer = QRectF(in.paddingH, height() - lh, width() - 2 * in.paddingH, lh);
        field.footerText = footerText();
        field.footerWraps = true;
        field.counter = counterText();
        field.counterOver = overLimit();
    }
    QPainter p(this);
    paintOutlinedField(p, field);
}

QMTextArea* textAreaFor(const QString& key, const QString& label, const QString& text, int lines)
{
    auto* area = new QMTextArea(label);
    area->editor()->setObjectName(key);
    area->setLines(lines, 2 * lines);
    area->setText(text);
    return area;
}

} // namespace qm
