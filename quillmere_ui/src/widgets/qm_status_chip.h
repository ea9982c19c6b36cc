#pragma once
// Small pills: the status chip (tone colours; normal or dense) and the tag (tag colours).
#include "widgets/qm_tones.h"

#include <QWidget>

namespace qm {

// A one-line pill of text, cut with an ellipsis; shared painting of chips and tags.
class QMPill : public QWidget
{
    Q_OBJECT
public:
    explicit QMPill(const QString& label, QWidget* parent = nullptr);
    QString label() const { return _label; }
    void setLabel(const QString& label);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Look
    {
        QFont font;
        QColor text, fill, border; // invalid border: none
        qreal padH, padV;
    };
    virtual Look look() const = 0;
    void paintEvent(QPaintEvent*) override;

private:
    QString _label;
};

class QMStatusChip : public QMPill
{
    Q_OBJECT
public:
    QMStatusChip(const QString& label, QMStatusTone tone, bool dense = false, QWidget* parent = nullptr);
    QMStatusTone tone() const { return _tone; }

protected:
    Look look() const override;

private:
    QMStatusTone _tone;
    bool _dense;
};

class QMTag : public QMPill
{
    Q_OBJECT
public:
    explicit QMTag(const QString& label, QWidget* parent = nullptr);

protected:
    Look look() const override;
};

} // namespace qm
