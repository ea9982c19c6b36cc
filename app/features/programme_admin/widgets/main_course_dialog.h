#pragma once
// The main-course change question: what moving a subject's first library reference does to the
// classes that run it (their students, the outline, the tests, the tutors), from the server's
// preview. With a refusal it can only be closed. ToneNote is the boxed note it and the
// references sheet use.
//
//   bool yes = co_await qm::confirmMainCourseChange(preview, /*keepOld*/ true, u"this programme"_s, /*stale*/ false);
#include "quillmere_api_client/model/main_course_change_preview_dto.h"
#include "widgets/qm_tones.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class ToneNote : public QWidget
{
    Q_OBJECT
public:
    ToneNote(const QString& text, QMStatusTone tone, std::optional<QString> heading = std::nullopt,
             bool errorStyle = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMStatusTone _tone;
    bool _error;
};

// The dialog's content for a preview (also what the tests read).
QWidget* mainCourseChangeContent(const qm::api::MainCourseChangePreviewDto& preview, bool keepOld,
                                 const QString& stageLabel, bool stale);

[[nodiscard]] QCoro::Task<bool> confirmMainCourseChange(qm::api::MainCourseChangePreviewDto preview,
                                                        bool keepOld, QString stageLabel, bool stale);

} // namespace qm
