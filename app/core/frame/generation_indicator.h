#pragma once
// GenerationIndicator: the floating pill while question-generation jobs run; pressing it opens
// GenerationSummaryDialog with the jobs.
//
//   auto* indicator = new qm::GenerationIndicator(parentLayer);  // PageFrame anchors it
//   QString spoken = qm::IndicatorPill::spokenLabel(false, 1);
//   // "Queued — 1 generation in progress. Tap for details."
//
// Without a registered GenerationJobsSource nothing shows. Otherwise it follows the job
// list: no jobs, hidden; else an IndicatorPill anchored 16 from the right and 88 from the bottom
// of the window, wide while the window is at least 800 wide, with the number of jobs and
// whether any is building.
//
// IndicatorPill (objectName "generation-pill"): a pill-shaped surface (theme surface, outlined
// in the outline-variant colour) holding an 18-pixel spinner (stroke 2.4, primary colour);
// wide, followed after 8 by the label ("Generating…" while building, else "Queued", + " (N)"
// for more than one job) in the large label style, 12 left and right; narrow, the spinner alone
// with 8 around. 8 above and below. One button for assistive technology (and the keyboard:
// Tab reaches it, Enter, Return or Space presses it), spoken label + " — " + N + " generation"
// (+ "s" unless N is 1) + " in progress. Tap for details."
#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace qm {

class QMLabel;
class QMSpinner;
class ServiceRegistry;

class IndicatorPill : public QAbstractButton
{
    Q_OBJECT
public:
    IndicatorPill(bool wide, int jobs, bool building, QWidget* parent = nullptr);

    void setState(bool wide, int jobs, bool building);
    static QString label(bool building);
    // The text shown beside the spinner when wide.
    static QString wideText(bool building, int jobs);
    static QString spokenLabel(bool building, int jobs);

    bool isWide() const { return _wide; }
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QMSpinner* spinner() const { return _spinner; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    bool _wide;
    int _jobs;
    bool _building;
    QMSpinner* _spinner;
    QMLabel* _text;
    bool _keyboardFocus = false;
};

class GenerationIndicator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rightInset = 16;
    static constexpr int bottomInset = 88;

    explicit GenerationIndicator(QWidget* parent = nullptr, ServiceRegistry* registry = nullptr);

    // The pill (also while hidden).
    IndicatorPill* pill() const { return _pill; }
    bool isShowing() const { return _showing; }
    // Where the pill goes in a window of `size` (its top-left corner).
    QPoint anchorIn(const QSize& window) const;
    // Tells the indicator the window's width (PageFrame, on every resize).
    void setWindowWidth(int width);

    QSize sizeHint() const override;

private:
    void refresh();
    void openSummary();

    ServiceRegistry* _registry;
    IndicatorPill* _pill;
    bool _showing = false;
    int _windowWidth = 0;
};

} // namespace qm
