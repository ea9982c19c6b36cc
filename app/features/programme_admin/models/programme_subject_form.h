#pragma once
// What the programme subjects page's sheets give back. The editable subject row and the check of
// the number of subjects to pick live with the programme creation form, which both pages share.
#include "app/core/organisation/institutions/programme_create_form.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

// What the subject sheet gives back: the trimmed title; the code (trimmed; absent when blank in
// the add form, the empty text when cleared in the edit form); the first picked library course
// and all picked ones in order; the two switches.
struct AddSubjectInput
{
    QString title;
    std::optional<QString> code;
    std::optional<QString> libraryCourseId;
    std::vector<QString> libraryCourseIds;
    bool compulsory = false;
    bool waivable = false;
};

// What the create-curation sheet gives back.
struct CreateCurationInput
{
    QString name;
    bool listed = false;
};

} // namespace qm
