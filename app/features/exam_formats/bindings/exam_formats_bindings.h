#pragma once
// The bindings of the exam format routes, each registering its controller lazily for the life of
// the route:
// - ExamFormatEditorBinding: "/home/admin/programme/:programmeId/format/:courseId", with the
//   arguments "programmeTitle" and "courseTitle";
// - ExamPapersBinding: "/home/course/:courseId/exam-papers", with the arguments "spaceId" and
//   "courseTitle".
// Arguments come from the route's arguments when they are a map, else from its query (a link).
#include "platform/state/binding.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace qm {

class ExamFormatEditorBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class ExamPapersBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// The route's arguments as a map: its arguments when they are one, else its query parameters.
QVariantMap examFormatArguments(const RouteContext& route);
// A text argument, or none when it is missing or not a text.
std::optional<QString> examFormatText(const QVariantMap& arguments, const QString& key);

} // namespace qm
