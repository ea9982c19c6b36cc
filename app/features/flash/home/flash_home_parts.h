#pragma once
// Pieces the flash home's page, its sheets and its mascot card share: the page's text styles
// and accent, the tone of a subject chip, and the two bottom sheets (a course's question source,
// and the choice of subject for Custom Flash).
//
//   qm::flashhome::openSourcesSheet(controller, course);   // loads the sources, then shows them
//   qm::flashhome::openCustomChoice(controller);            // one subject: its page at once
#include "app/core/flash/topic_states.h"
#include "quillmere_api_client/model/flash_course_dto.h"
#include "widgets/qm_label.h"
#include "widgets/qm_tones.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <memory>

namespace qm {

class FlashController;

namespace flashhome {

// The accent blue of the flash pages (#2F6FED).
QColor homeAccent();
// A section heading (titleMedium), a row's title (bodyLarge, medium weight).
StyleOf homeHeadingStyle();
StyleOf homeRowTitleStyle();
// A word-wrapped plain-text label.
QMLabel* homeLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
// preparing: caution, ready: positive, reminder (and any later kind): neutral.
QMStatusTone homeChipTone(flash::SubjectChipKind kind);

// The short bar at the top of a bottom sheet.
class SheetHandle : public QWidget
{
public:
    explicit SheetHandle(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// "Questions from": the course's four sources as a radio group; a refused choice keeps the sheet
// open, an accepted one closes it. Starts loading the course's sources.
void openSourcesSheet(const std::shared_ptr<FlashController>& controller,
                      const qm::api::FlashCourseDto& course);
// With exactly one custom subject its Custom Flash opens at once; otherwise a sheet "Custom Flash
// in which subject?" lists them, and a tap closes it and opens that subject's Custom Flash.
void openCustomChoice(const std::shared_ptr<FlashController>& controller);

} // namespace flashhome
} // namespace qm
