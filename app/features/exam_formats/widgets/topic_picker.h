#pragma once
// The topic picker: a dialog listing the subject's modules and, under each, its subtopics, from
// which a section's topic is picked. A module or subtopic already in the section cannot be
// picked again; a module already in it still opens to its other subtopics.
//
//   std::optional<qm::TopicChoice> picked = co_await qm::showTopicPicker(taken, modules, subtopics);
//
// Keys: "topic-picker", "topic-picker-cancel", "topic-picker-empty", "topic-module-<id>" (its
// "The whole topic" button "topic-module-<id>-pick"), "topic-subtopic-<id>".
#include "app/features/exam_formats/models/format_draft.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

using TopicModulesLoader = std::function<QCoro::Task<std::vector<TopicChoice>>()>;
using TopicSubtopicsLoader = std::function<QCoro::Task<std::vector<TopicChoice>>(QString moduleId)>;

[[nodiscard]] QCoro::Task<std::optional<TopicChoice>>
showTopicPicker(QSet<QString> taken, TopicModulesLoader modules, TopicSubtopicsLoader subtopics);

} // namespace qm
