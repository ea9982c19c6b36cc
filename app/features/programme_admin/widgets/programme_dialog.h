#pragma once
// The frame of the programme pages' dialogs: an optional title, the content, an optional red
// line for a failed action, and the buttons at the end of a row. Enter (from anywhere in the
// dialog but another button) presses the default button, Escape dismisses, Tab walks every
// control.
//
//   auto* box = new qm::ProgrammeDialogBox(u"remove-stage-subject"_s, title, content, {keep, cancel}, keep);
//   box->setError(u"The class is busy."_s);   // a failed action: the dialog stays, the sentence in red
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace qm {

class QMButton;
class QMLabel;

class ProgrammeDialogBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultWidth = 440;

    // `apart`: a destructive action set at the start of the row, away from the usual pair
    // (Delete beside Cancel and Save); null: none.
    ProgrammeDialogBox(const QString& objectName, std::optional<QString> title, QWidget* content,
                       std::vector<QMButton*> buttons, QMButton* defaultButton, int width = defaultWidth,
                       QMButton* apart = nullptr);

    // Shows `sentence` in red under the content; none hides the line.
    void setError(std::optional<QString> sentence);
    QMLabel* errorLabel() const { return _error; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMButton* _default;
    int _width = defaultWidth;
    QPointer<QWidget> _watched;

    void fit();
    QMLabel* _error;
};

// A plain word-wrapped label in the body style (secondary colour when `secondary`).
QMLabel* programmeDialogText(const QString& text, bool secondary = false);

} // namespace qm
