#pragma once
// LastTenDots: the meter of a topic's last ten answers, a row of ten round dots filled from the
// left: the right answers in green, then the wrong ones in red, then the empty dots (unfilled,
// with a light border). A thin bar stands between the eighth and the ninth dot, at the ready
// mark of 8 right. Assistive technology hears one element, "<right> right and <wrong> wrong of
// the last 10".
//
//   auto* dots = new qm::LastTenDots(state);
#include "app/core/flash/topic_states.h"
#include "quillmere_api_client/model/flash_topic_state_dto.h"

#include <QColor>
#include <QWidget>

namespace qm {

class LastTenDots : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dotSize = 9;
    static constexpr int dotGap = 3;
    static constexpr int markWidth = 1;
    static constexpr int markHeight = 13;
    static constexpr int markGap = 2;

    explicit LastTenDots(const qm::api::FlashTopicStateDto& state, QWidget* parent = nullptr);

    flash::LastTenCounts counts() const { return _counts; }
    static QString accessibleLabel(const flash::LastTenCounts& counts);

    // The dot colours of the theme's brightness.
    static QColor rightColor(bool dark);
    static QColor wrongColor(bool dark);
    static QColor emptyBorder(bool dark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    flash::LastTenCounts _counts;
};

} // namespace qm
