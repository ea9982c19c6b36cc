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
// caller's save button. `Limit::cut` cuts typed and pasted text at the maximum instead.
#include "theme/app_typography.h"
#include "widgets/qm_control_paint.h"

#include <QWidget>

#include <optional>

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
    // the maximum and shows the error colour; `cut` drops what is typed or pasted past it (a
    // surrogate pair is never split), for a limit the server enforces by refusing.
    enum class Limit { tell, cut };
    void setMaxLength(std::optional<int> maxLength, Limit limit = Limit::tell);
    std::optional<int> maxLength() const { return _maxLength; }
    bool overLimit() const;
    QString counterText() const;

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
