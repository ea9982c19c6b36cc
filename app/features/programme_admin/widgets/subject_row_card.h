#pragma once
// SubjectRowCard edits one subject row of a programme form: its title and code, the compulsory
// and waivable switches, its primary library reference and, when the add-reference action is
// given, its further references. It changes the row itself and sends nothing; the page that
// places it supplies the remove, pick-reference and add-reference actions.
//
//   auto* card = new qm::programme_admin::SubjectRowCard(row, {.remove = [=] { ... }, .pickReference = [=] { ... }});
#include "app/features/programme_admin/models/programme_subject_form.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace qm::programme_admin {

class SubjectRowCard : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> remove;        // none: the row may not be removed
        std::function<void()> pickReference; // opens the picker for the primary reference
        std::function<void()> addReference;  // none: multi-reference is off
    };

    SubjectRowCard(std::shared_ptr<SubjectFormRow> row, Actions actions, QWidget* parent = nullptr);

private:
    std::shared_ptr<SubjectFormRow> _row;
};

} // namespace qm::programme_admin
