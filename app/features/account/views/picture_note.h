#pragma once
// PictureNote: the rounded note about an avatar picture's state, as the upload page and the
// profile page show it: an optional title over a text, both in the colours of its tone.
//
//   auto* note = new qm::PictureNote(qm::PictureNoteTone::refused,
//                                    u"This picture can't be your avatar."_s, refusal);
//   note->setText(u"Being checked. This takes a few seconds."_s);
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class QMLabel;

enum class PictureNoteTone { waiting, refused };

class PictureNote : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal radius = 10;
    static constexpr int paddingAcross = 12;
    static constexpr int paddingDown = 8;
    static constexpr int titleGap = 2;

    PictureNote(PictureNoteTone tone, std::optional<QString> title, const QString& text,
                QWidget* parent = nullptr);

    void setTitle(std::optional<QString> title);
    void setText(const QString& text);
    QString text() const;
    PictureNoteTone tone() const { return _tone; }

    // The tone's text colour and background in the given brightness.
    static QColor textColour(PictureNoteTone tone, bool dark);
    static QColor background(PictureNoteTone tone, bool dark);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    PictureNoteTone _tone;
    QMLabel* _title;
    QMLabel* _text;
};

} // namespace qm
