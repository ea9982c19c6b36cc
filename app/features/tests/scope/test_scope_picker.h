#pragma once
// interface complete
//
// The test scope picker: a bottom sheet on which the user picks the one content node a test
// draws its questions from (a space, then a course and optionally a module, a subtopic and a
// knowledge point; or, in resource mode, one resource attached to the deepest node chosen).
//
//   auto picked = qm::showTestScopePicker(this, &route.services(),
//                                         {.spaceId = mySpaceId, .startIn = groupSpaceId,
//                                          .startInLabel = groupName, .startInCourseId = courseId});
//   std::optional<qm::TestScopeSelection> selection = co_await std::move(picked);
//   if (selection) ...  // none: the sheet was dismissed
//
// The sheet finds ContentHierarchyService, ResourceService and GroupsService in `services`
// (each optional: a missing one behaves as a failed load). It opens on the overlay layer of the
// installed navigator and is dismissed (answering none) when `parent` is destroyed first.
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qm {

class ServiceRegistry;

// The picked node. `type` is "COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT" or "RESOURCE";
// `label` is the kind's prefix ("Course: ", "Module: ", "Subtopic: ", "Knowledge Point: ",
// "Resource: ") followed by the node's title.
struct TestScopeSelection
{
    QString spaceId{};
    QString type{};
    QString id{};
    QString label{};
    std::optional<QString> spaceName{};

    // A copy with that space name; every other field unchanged.
    [[nodiscard]] TestScopeSelection named(std::optional<QString> name) const
    {
        TestScopeSelection copy = *this;
        copy.spaceName = std::move(name);
        return copy;
    }

    bool operator==(const TestScopeSelection&) const = default;
};

// The named inputs of the picker.
struct TestScopePickerInputs
{
    QString spaceId{};                        // the space the user works in (entered group's, else personal)
    std::optional<QString> startIn{};         // a space to start in
    std::optional<QString> startInLabel{};    // its name ("This group" when none)
    std::optional<QString> startInCourseId{}; // a course that should be listed there
};

// Opens the sheet; the selection chosen with "Use this scope", or none when dismissed.
[[nodiscard]] QCoro::Task<std::optional<TestScopeSelection>>
showTestScopePicker(QWidget* parent, ServiceRegistry* services, TestScopePickerInputs inputs);

} // namespace qm
