#pragma once
// ProgrammeCreateView: "/home/admin/programme/create": who will own the programme, the code,
// edition and title, the choice between an exam and a degree with its subject editor, the form's
// error line and "Create Programme" (after a success: "Open the created programme").
//
// Keys: "platform-programme-notice" or "department-programme-notice", "programme-create-code",
// "programme-create-edition" (exam) / "programme-create-edition-degree", "programme-create-title",
// "programme-create-degree" (the switch), "programme-create-pick", "programme-create-subjects",
// "programme-create-add-subject", "programme-create-stages", "programme-create-add-stage",
// "programme-create-error", "programme-create-submit"; the rows "subject-<n>" (flat) and
// "stage-<s>" with "stage-<s>-name", "-level", "-semester", "-remove", "-add-subject" and the rows
// "stage-<s>-subject-<n>" (numbered in their list's order).
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ProgrammeCreateController;
class QMTextField;

class ProgrammeCreateView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeCreateView(const RouteContext& route, QWidget* parent = nullptr);

private:
    void submit();

    std::shared_ptr<ProgrammeCreateController> _controller;
    QMTextField* _code = nullptr;
    QMTextField* _editionExam = nullptr;
    QMTextField* _editionDegree = nullptr;
    QMTextField* _title = nullptr;
    QMTextField* _pick = nullptr;
};

} // namespace qm
