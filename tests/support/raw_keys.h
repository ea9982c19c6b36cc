#pragma once
// Finds server keys shown where words belong: a label under `root` whose text, or one of its
// pieces between " · " or ", ", is a key ("STUDENT", "IN_PROGRESS", "SME") rather than words.
//
//   EXPECT_EQ(qm::test::rawKeysShown(screen.find("person-u-ada")), QStringList{});
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace qm::test {

inline bool isRawKey(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)*$"));
    const QString piece = text.trimmed();
    return piece.size() >= 2 && key.match(piece).hasMatch();
}

inline QStringList rawKeysShown(const QWidget* root)
{
    static const QRegularExpression joins(QStringLiteral(" · |, "));
    QStringList found;
    if (!root) return found;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root->window())) continue;
        for (const QString& piece : label->text().split(joins))
            if (isRawKey(piece)) {
                found << label->text();
                break;
            }
    }
    return found;
}

} // namespace qm::test
