#pragma once
// ReviewCodeField: the large code field of "/review": labelled "Code", hint "K7QM-4TXP", the
// code centred in a big monospace face. Every edit shows the display form of what was typed
// (ReviewCodeFormatter) with the caret kept after the same letters. While an error shows, the
// outline is a 2-wide line in the error colour.
#include <QString>
#include <QWidget>

class QLineEdit;

namespace qm {

class ReviewCodeField : public QWidget
{
    Q_OBJECT
public:
    static inline const QString label = QStringLiteral("Code");
    static inline const QString hint = QStringLiteral("K7QM-4TXP");

    explicit ReviewCodeField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return _edit; }
    QString text() const;
    void setText(const QString& text);
    void setError(bool error);
    bool hasError() const { return _error; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The display form after an edit by the person typing.
    void edited(const QString& text);
    void submitted();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    void applyTheme();
    QFont labelFont() const;

    QLineEdit* _edit;
    bool _error = false;
};

} // namespace qm
