#pragma once
// The kit's multi-line field: the same box as QMTextField (filled, outlined with radius 8, a
// floating label that rests on the first line and moves onto the border once the field holds
// focus or text), with a line under it for a helper or an error sentence and, when a maximum is
// set, the counter "n/max". It grows with its text from `minLines` to `maxLines` lines and then
// scrolls inside. Plain text only: pasted formatting is dropped. Tab leaves the field (it never
// types a tab); Ctrl+Return tells `submitted`.
//
//   auto* bio = new qm::QMTextArea(QStringLiteral("Bio"));
//   bio->editor()->setObjectName(QStringLiteral("profile-bio"));   // what tests find and type into
//   bio->setHelperText(QStringLiteral("Shown on your tutor page."));
//   bio->setMaxLength(500);                                          // "0/500" under the box
//   bio->setLines(3, 8);
//   QObject::connect(bio, &qm::QMTextArea::textChanged, bio, [c](const QString& t) { c->bio.set(t); });
//   qm::bindProperty(bio, &qm::QMTextArea::setErrorText, c->bioError);
//
// By default the maximum is told, not enforced: text beyond it stays (a prefilled text is never
// cut) and the counter and the border turn to the error colour; `overLimit()` says so for the
// caller's save button. `Limit::cut` stops typed and pasted text at the maximum instead.
//
// A field that does more than take text (a chat composer) keeps that in its owner, through hooks:
//   area->setKeyHook([](QKeyEvent* e) { return e->key() == Qt::Key_Escape && cancelReply(); });
//   area->setPasteHook([] { return pictureOnClipboard() && (pastePicture(), true); });
//   area->setMenuHook([](QMenu* menu) { menu->addAction(QStringLiteral("Paste picture"), ...); });
#include "theme/app_typography.h"
#include "widgets/qm_control_paint.h"

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QMenu;
class QPlainTextEdit;

namespace qm {

class QMTextArea : public QWidget
{
    Q_OBJECT
public:
    explicit QMTextArea(const QString& label, std::optional<QString> hint = {}, QWidget* parent = nullptr);

    // The editor inside: give it the field's objectName (as QMTextField's lineEdit()).
    QPlainTextEdit* editor() const { return _edit; }
    QString text() const;
    void setText(const QString& text);
    QString label() const { return _label; }
    void setLabel(const QString& label);
    void setHint(std::optional<QString> hint);

    // The sentence under the box while there is no error (none: nothing).
    void setHelperText(std::optional<QString> helper);
    std::optional<QString> helperText() const { return _helper; }
    // An error replaces the helper and colours the box and the label.
    void setErrorText(std::optional<QString> error);
    std::optional<QString> errorText() const { return _error; }
    // The counter "n/max" under the box, right-aligned (none: no counter). `tell` keeps text past
    // the maximum and shows the error colour; `cut` is a hard stop for a limit the server enforces
    // by refusing: what is typed, pasted or dropped keeps only the part that fits, where it was
    // put, with the caret after it (a surrogate pair is never split); a longer `setText` keeps its
    // start.
    enum class Limit { tell, cut };
    void setMaxLength(std::optional<int> maxLength, Limit limit = Limit::tell);
    std::optional<int> maxLength() const { return _maxLength; }
    bool overLimit() const;
    // "n/max", or nothing without a maximum or with the counter hidden.
    QString counterText() const;
    // Whether a maximum shows its counter (default true): a field whose limit is far beyond what
    // people write (a chat message) stops at it without counting under the box.
    void setCounterShown(bool shown);

    // Each key press on the field reaches `hook` first; it answers true when it took the key, and
    // the field then does nothing with it (Ctrl+Return still tells `submitted` when it does not).
    void setKeyHook(std::function<bool(QKeyEvent*)> hook);
    // A paste by the keyboard (Ctrl+V, Shift+Insert) reaches `hook` first; it answers true when it
    // took the paste (a picture on the clipboard, say) and may call `pasteText()` later itself.
    void setPasteHook(std::function<bool()> hook);
    // The ordinary paste: the clipboard's text at the caret, within a hard limit.
    void pasteText();
    // The field's context menu is the editor's own, then what `hook` adds to it.
    void setMenuHook(std::function<void(QMenu*)> hook);

    // The box shows at least `minLines` and grows to `maxLines` lines, then scrolls (defaults 3
    // and 8; a maximum below the minimum is taken as the minimum).
    void setLines(int minLines, int maxLines);
    int minLines() const { return _minLines; }
    int maxLines() const { return _maxLines; }
    // The lines the box shows now, between the two bounds.
    int shownLines() const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    void setEnabledState(bool enabled);
    // Whether the label sits on the border (focused or holding text).
    bool labelFloats() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void submitted(const QString& text);
    // The focus left the field (as QLineEdit's editingFinished), for a check after typing.
    void focusLeft();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void applyTheme();
    void animateLabel();
    void placeEditor();
    void textEdited();
    bool stopAtLimit();
    void followLines();
    int linesAt(int editorWidth) const;
    int editorWidthFor(int width) const;
    qreal lineSpacing() const;
    qreal floatingLabelHeight() const;
    qreal footerHeight() const;
    qreal footerHeightAt(int width) const;
    QString footerText() const;
    int boxHeightFor(int lines) const;
    QRectF boxRect() const;

    QString _label;
    std::optional<QString> _hint;
    std::optional<QString> _helper;
    std::optional<QString> _error;
    std::optional<int> _maxLength;
    Limit _limit = Limit::tell;
    bool _counterShown = true;
    std::function<bool(QKeyEvent*)> _keyHook;
    std::function<bool()> _pasteHook;
    std::function<void(QMenu*)> _menuHook;
    QString _told; // the text last told, for the hard stop to see what an edit put in
    int _minLines = 3;
    int _maxLines = 8;
    int _lastLines = -1;
    QPlainTextEdit* _edit;
    FloatingLabelMotion _float;
};

// A field ready to place: its editor named `key`, labelled `label`, holding `text`, `lines` high
// at rest and growing to twice that.
QMTextArea* textAreaFor(const QString& key, const QString& label, const QString& text = {}, int lines = 3);

} // namespace qm
