#pragma once
// ReviewSessionCard: the "Review session" card of a class test's page, drawn from its
// ReviewSessionPanel. Without a live review it offers to open one (whose attempts to show,
// "Open review session"); with one it shows the code with a copy button (or where the code is),
// until when and whose attempts, who sat, the server's warning, the screens that joined, and
// "End review" and "New code". The panel's error stands under everything.
#include <QWidget>

namespace qm {

class ReviewSessionPanel;

class ReviewSessionCard : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Review session");
    static inline const QString intro =
        QStringLiteral("Go through this test with the class on a projector: one question at a time, then who "
                       "got it right, wrong or left it, by initials.");
    static inline const QString noCodeHere =
        QStringLiteral(
        "The code is on the phone that opened this review. New code makes one here; the old one stops working.");

    explicit ReviewSessionCard(ReviewSessionPanel& panel, QWidget* parent = nullptr);

private:
    QWidget* buildOpening();
    QWidget* buildLive();

    ReviewSessionPanel& _panel;
};

} // namespace qm
