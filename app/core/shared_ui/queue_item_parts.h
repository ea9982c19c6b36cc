#pragma once
// The parts of a dispute queue card that the tutor's and the subject expert's queues share: the
// question (passage, stem, options with the key and the student's marks, answer, explanation),
// the student's dispute (who, where, when, why, in their words) and the other students who
// dispute it too.
#include "quillmere_api_client/model/sme_queue_item.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

namespace qm {

QWidget* queueQuestionPart(const qm::api::SmeQueueItem& item);
QWidget* queueStudentPart(const qm::api::SmeQueueItem& item, const QDateTime& now, bool nameHidden);
// "2 more students dispute this: Ben (chose A)" or null when there are none.
QWidget* queueOthersPart(const qm::api::SmeQueueItem& item);
// "Ada", or "The student".
QString queueStudentName(const qm::api::SmeQueueItem& item);
qint64 otherDisputeCount(const qm::api::SmeQueueItem& item);
// "3h ago", "2d ago".
QString queueAgo(const QDateTime& at, const QDateTime& now);

} // namespace qm
