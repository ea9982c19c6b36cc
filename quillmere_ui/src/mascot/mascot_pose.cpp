#include "mascot/mascot_pose.h"

#include <chrono>

namespace qm {
namespace {

using namespace std::chrono_literals;

QStringList castWith(std::initializer_list<const char*> extra, const char* face)
{
    QStringList cast{QStringLiteral("body"), QStringLiteral("head"),
                                                            QStringLiteral("hair"), QLatin1String(face),
                                                                           QStringLiteral("glasses-up")};
    for (const char* layer : extra)
        cast << QLatin1String(layer);
    return cast;
}

const std::array<MascotPoseInfo, 9>& table()
{
    static const std::array<MascotPoseInfo, 9> poses = {{
        {QStringLiteral("serve"), castWith({"serve"}, "face-calm"), 500ms,
                        QStringLiteral("Vasker holds out a card"), false},
         {QStringLiteral("thinking"), castWith({}, "face-calm"), std::nullopt,
                         QStringLiteral("Vasker waits"), false},
          {QStringLiteral("correct"), castWith({"thumb"}, "face-proud"), 700ms,
                          QStringLiteral("Vasker nods: correct"), true},
           {QStringLiteral("wrong"), castWith({"point"}, "face-oh"), 800ms,
                           QStringLiteral("Vasker says oh, and points to the explanation"), true},
            {QStringLiteral("streak"), castWith({"sunglasses", "sparkle"}, "face-calm"), 900ms,
                            QStringLiteral("Vasker puts on sunglasses: three in a row"), true},
             {QStringLiteral("comeback"), castWith({"fist"}, "face-happy"), 800ms,
                             QStringLiteral("Vasker pumps a fist: back on track"), true},
              {QStringLiteral("perfect"), castWith({"sparkle", "cheer"}, "face-excited"), 2000ms,
                              QStringLiteral("Vasker dances: a perfect round"), true},
               {QStringLiteral("lowScore"), castWith({"chest", "serve"}, "face-soft"), 1500ms,
                               QStringLiteral("Vasker puts a hand on the chest, then holds out another card"),
                                              true},
                {QStringLiteral("sessionEnd"), castWith({"lowered"}, "face-calm"), 600ms,
                                QStringLiteral("Vasker smiles and lowers the card"), true},
               }};
    return poses;
}

} // namespace

const MascotPoseInfo& mascotPoseInfo(MascotPose pose) { return table()[static_cast<size_t>(pose)]; }

QStringList mascotCast(MascotPose pose, bool blinking)
{
    QStringList cast = mascotPoseInfo(pose).cast;
    if (blinking) cast.replaceInStrings(QStringLiteral("face-calm"), QStringLiteral("face-blink"));
    return cast;
}

QString MascotLayers::path(const QString& layer)
{
    return QStringLiteral("assets/mascot/") + layer + QStringLiteral(".png");
}

const QStringList& MascotLayers::names()
{
    static const QStringList all{QStringLiteral("body"),         QStringLiteral("head"),
                                                                                QStringLiteral("hair"),         QStringLiteral("face-calm"),
                                                                                                                               QStringLiteral("face-blink"),   QStringLiteral("face-proud"),
                                                                                                                                                                              QStringLiteral("face-oh"),      QStringLiteral("face-happy"),
                                                                                                                                                                                                                             QStringLiteral("face-excited"), QStringLiteral("face-soft"),
                                                                                                                                                                                                                                                                            QStringLiteral("glasses-up"),   QStringLiteral("sunglasses"),
                                                                                                                                                                                                                                                                                                                           QStringLiteral("sparkle"),      QStringLiteral("serve"),
                                                                                                                                                                                                                                                                                                                                                                          QStringLiteral("thumb"),        QStringLiteral("point"),
                                                                                                                                                                                                                                                                                                                                                                                                                         QStringLiteral("fist"),         QStringLiteral("cheer"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                        QStringLiteral("chest"),        QStringLiteral("lowered")};
    return all;
}

bool MascotLayers::inHeadGroup(const QString& layer)
{
    return layer == QLatin1String("head") || layer == QLatin1String("hair") ||
           layer.startsWith(QLatin1String("face-")) || layer == QLatin1String("glasses-up") ||
           layer == QLatin1String("sunglasses");
}

} // namespace qm
