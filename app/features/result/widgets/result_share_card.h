#pragma once
// ResultShareCard: the picture a student shares of a result: 320 wide on a blue diagonal
// gradient with rounded corners, everything white and centred: the brand row (a school mark and
// "Quillmere"), the percentage rounded to a whole number with "%" (or "—"), "<right> of
// <graded> correct" (or "Practice complete" when nothing was graded) and a pill "Make your own
// tests from any material". It is drawn by itself, so the share service can capture it at three
// times its size.
//
//   auto* card = new qm::ResultShareCard(73, 8, 11);
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class ResultShareCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardWidth = 320;
    static constexpr int padding = 24;
    static constexpr int cornerRadius = 20;
    static constexpr QRgb gradientStart = 0xFF1E5AA8;
    static constexpr QRgb gradientEnd = 0xFF3DA0FF;
    static inline const QString cardKey = QStringLiteral("result-share-card");

    ResultShareCard(std::optional<qint64> percent, qint64 right, qint64 graded, QWidget* parent = nullptr);

    QString percentLine() const;
    QString countLine() const;
    static inline const QString pillText = QStringLiteral("Make your own tests from any material");

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<qint64> _percent;
    qint64 _right;
    qint64 _graded;
};

} // namespace qm
