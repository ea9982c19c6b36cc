#pragma once
// The section editor: a bottom sheet that edits a copy of one section of an exam paper (its
// name and instructions, single questions or passages, how many, the marks, the passage bounds
// and kind, the topics it draws from, shared in proportion or with a fixed count each). "Done"
// is offered only while the section has no problem and hands the edited copy back; "Cancel" or
// a dismissal gives none, and the section given is never changed.
//
//   std::optional<qm::DraftSection> edited = co_await qm::showSectionEditor(section, modules, subtopics);
//
// Keys: "section-editor", "name", "instructions", "section-unit" (segments "section-unit-QUESTION",
// "section-unit-PASSAGE"), "count", "marks", "min", "max", "section-stimulus", "section-drawn-note",
// "source-<nodeId>" (its count "source-<nodeId>-count", its close "source-<nodeId>-remove"),
// "section-add-topic", "section-fixed-counts", "section-problem", "section-cancel", "section-done".
#include "app/features/exam_formats/widgets/topic_picker.h"

#include <QObject>

namespace qm {

// The first problem of the section ("Give the section a name." ...), or none.
std::optional<QString> sectionProblem(const DraftSection& section, bool fixedCounts);
// The section "Done" hands back: without fixed counts, its topics carry none.
DraftSection sectionDone(DraftSection section, bool fixedCounts);

// `closeWith`: the sheet closes with none when this object emits `closed` (a controller).
[[nodiscard]] QCoro::Task<std::optional<DraftSection>> showSectionEditor(DraftSection section,
                                                                         TopicModulesLoader modules,
                                                                         TopicSubtopicsLoader subtopics,
                                                                         QObject* closeWith = nullptr);

} // namespace qm
