#pragma once
// The programme management page ("/home/admin/programme/:programmeId"): the id, and for a
// directory verifier the details, the visibility banner, the cohort and licence steps, the
// stages; for everyone the way into the subjects; and the deletion card. Reads
// ProgrammeManageController and calls its operations; closes with "deleted" after a deletion.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ProgrammeManageController;
class QMTextField;

class ProgrammeManageView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeManageView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammeManageController> _controller;
    QMTextField* _code = nullptr;
    QMTextField* _edition = nullptr;
    QMTextField* _title = nullptr;
    QMTextField* _count = nullptr;
    QMTextField* _attribution = nullptr;
    QMTextField* _licenceRef = nullptr;
    // The licence fields were typed into since the last fill.
    bool _licenceEdited = false;
};

} // namespace qm
