#pragma once
// The form pieces of a programme's subjects: the check of how many subjects a candidate must pick
// against the subject list, and one editable subject row (title, code, the compulsory and
// waivable switches and the library courses it references).
//
//   std::optional<QString> problem = qm::programme_admin::ProgrammeSubjectCombinationValidator::validate(2, 8, u"6"_s);
//   auto row = std::make_shared<qm::programme_admin::SubjectFormRow>();
//   row->pickLibraryCourse(u"lib-phy"_s, u"PHY 101"_s);   // an empty title becomes "PHY 101"
//
// UI thread only.
#include "platform/state/rx.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {
// In a namespace of their own, apart from the programme creation form's pieces of the same names.
namespace programme_admin {

struct ProgrammeSubjectCombinationValidator
{
    // Nothing when `typed` (the number of subjects to pick) suits `compulsory` compulsory
    // subjects of `offered`, else the message to show.
    static std::optional<QString> validate(qint64 compulsory, qint64 offered, const QString& typed);
};

// A further library course a subject references beside its primary one.
struct SubjectReferencePick
{
    QString id;
    QString label;
    friend bool operator==(const SubjectReferencePick&, const SubjectReferencePick&) = default;
};

class SubjectFormRow
{
public:
    Rx<QString> titleText;
    Rx<QString> codeText;
    Rx<bool> compulsory{false};
    Rx<bool> waivable{false};
    Rx<std::optional<QString>> libraryCourseId;
    Rx<std::optional<QString>> libraryCourseLabel;
    Rx<std::vector<SubjectReferencePick>> extraReferences;

    QString title() const { return titleText.peek(); }
    QString code() const { return codeText.peek(); }
    bool referencesLibrary() const { return libraryCourseId().has_value(); }
    // The primary reference, then each extra one; empty without a primary reference.
    std::vector<QString> libraryCourseIds() const;

    // Makes `id` the primary reference (dropping it from the extras) and fills an empty title.
    void pickLibraryCourse(const QString& id, const QString& label);
    // Appends a further reference; nothing without a primary one or for an id already referenced.
    void addExtraReference(const QString& id, const QString& label);
    // Removes the extra reference at `index`; nothing outside the list.
    void removeExtraReference(int index);
    // Drops every reference.
    void clearLibraryCourse();
};

} // namespace programme_admin
} // namespace qm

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
