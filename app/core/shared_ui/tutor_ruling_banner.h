#pragma once
// TutorRulingBanner: a tinted box in a status tone with a title, an optional line, an optional
// quote (trimmed, between double quotation marks, left out when empty) and an optional footer.
// Every text is plain text. The student's dispute cards, both dispute queues and the question
// fixes show a tutor's ruling in it.
//
//   auto* banner = new qm::TutorRulingBanner(title, QMStatusTone::info, byLine, ruling.note);
#include "widgets/qm_tones.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class TutorRulingBanner : public QWidget
{
    Q_OBJECT
public:
    TutorRulingBanner(const QString& title, QMStatusTone tone, std::optional<QString> line = std::nullopt,
                      std::optional<QString> quote = std::nullopt,
                      std::optional<QString> footer = std::nullopt, QWidget* parent = nullptr);

    QMStatusTone tone() const { return _tone; }
    // The quote as shown, or empty when none is shown.
    static QString quoted(const std::optional<QString>& quote);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMStatusTone _tone;
};

} // namespace qm
