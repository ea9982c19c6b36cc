#pragma once
// DifficultyCheckPanel: a question's difficulty check on its vetting card: what the check found,
// the figures it rests on, and the reviewer's ways to settle it: change the label to the measured
// band, keep it with a written reason, say the key of a question that looks broken is right, open
// the question for editing, or undo an automatic relabelling with a reason. Its own state is the
// open form and the reason typed; every decision goes through the actions it is handed, and an
// absent action means the reviewer may not do it.
//
//   auto* panel = new qm::DifficultyCheckPanel(qm::checkPanelInputs(controller, question, check, item));
//   panel->setInputs(newInputs);   // the form closes when the check's id or status changed
#include "app/features/vetting/controllers/vetting_queue_controller.h"

#include "quillmere_api_client/model/difficulty_check_dto.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QVBoxLayout;

namespace qm {

class QMButton;

class DifficultyCheckPanel : public QWidget
{
    Q_OBJECT
public:
    // An action that takes the reason and answers later whether it was accepted.
    using ReasonAction = std::function<void(const QString& reason, std::function<void(bool)> answered)>;
    struct Inputs
    {
        qm::api::DifficultyCheckDto check;
        QString courseLabel;
        bool busy = false;
        std::function<void()> onChange;
        ReasonAction onKeep;
        ReasonAction onUndo;
        std::function<void()> onEvidence;
        std::function<void()> onEdit;
        QString editLabel;
    };
    enum class Form { none, keep, undo };

    explicit DifficultyCheckPanel(Inputs inputs, QWidget* parent = nullptr);
    void setInputs(Inputs inputs);
    Form form() const { return _form; }

    // "Keep Hard" and the other texts, for one check.
    static QString headText(const qm::api::DifficultyCheckDto& check);
    static QString keepNote(const qm::api::DifficultyCheckDto& check);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void open(Form form);
    void confirm();
    QWidget* actions();
    QWidget* reasonForm();

    Inputs _inputs;
    Form _form = Form::none;
    QString _reason;
    QWidget* _content = nullptr;
    QVBoxLayout* _outer = nullptr;
};

// The panel's key: "panel-" and the question's id, the check's id, status and rights.
QString difficultyPanelKey(const QString& questionId, const qm::api::DifficultyCheckDto& check);
// The inputs of the card's panel, drawn from the controller.
DifficultyCheckPanel::Inputs checkPanelInputs(VettingQueueController* controller,
                                              const VettingQuestion& question,
                                              const qm::api::DifficultyCheckDto& check,
                                              const VettingCardItem& item);

} // namespace qm
