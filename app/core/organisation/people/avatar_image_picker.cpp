#include "app/core/organisation/people/avatar_image_picker.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>
#include <QStringList>

namespace qm {

QCoro::Task<std::optional<QString>> FileDialogAvatarImagePicker::pickImage(int maxDimension)
{
    Q_UNUSED(maxDimension);
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString filter = QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                      QStringLiteral("Choose a picture"), start, filter);
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

} // namespace qm
