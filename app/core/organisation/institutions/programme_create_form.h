#pragma once
// The programme creation form's pieces: one editable subject row (title, code, the compulsory and
// waivable switches and the library courses it references), one stage of a degree (its name,
// level, semester and its own subject rows), and the check of how many subjects a candidate of an
// exam must pick against the subject list.
//
//   std::optional<QString> problem = qm::ProgrammeSubjectCombinationValidator::validate(2, 5, u"1"_s);
//   auto row = std::make_shared<qm::SubjectFormRow>();
//   row->pickLibraryCourse(u"lib-phy"_s, u"PHY 101"_s);   // an empty title becomes "PHY 101"
//   auto stage = std::make_shared<qm::StageFormGroup>();  // starts with one empty row
//
// The typed texts are observables the form's fields write and read, so a row or stage kept by
// the screen keeps its text when another one is removed. UI thread only.
#include "platform/state/rx.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct ProgrammeSubjectCombinationValidator
{
    // Nothing when `typed` (the number of subjects to pick) suits `compulsory` compulsory
    // subjects of `offered`, else the message to show. A number too large for 64 bits is not a
    // whole number here (it is never cut down to a small count).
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
    Rx<QString> titleText{QString()};
    Rx<QString> codeText{QString()};
    Rx<bool> compulsory{false};
    Rx<bool> waivable{false};
    Rx<std::optional<QString>> libraryCourseId{std::nullopt};
    Rx<std::optional<QString>> libraryCourseLabel{std::nullopt};
    Rx<std::vector<SubjectReferencePick>> extraReferences{{}};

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

class StageFormGroup
{
public:
    StageFormGroup();

    Rx<QString> titleText{QString()};
    Rx<QString> levelText{QString()};
    Rx<QString> semesterText{QString()};
    Rx<std::vector<std::shared_ptr<SubjectFormRow>>> subjects{{}};

    QString title() const { return titleText.peek(); }
    // A name that is more than blanks, at least one row, and every row titled.
    bool isComplete() const;
    void addSubjectRow();
    // Removes the row at `index`; nothing outside the list.
    void removeSubjectRow(int index);
};

// A stage to add to a programme: its name and optional level and semester labels.
struct NewStage
{
    QString title;
    std::optional<QString> levelLabel;
    std::optional<QString> semesterLabel;

    // From the typed texts, each trimmed; a blank level or semester is absent.
    static NewStage fromTyped(const QString& level, const QString& semester, const QString& name);
};

} // namespace qm
