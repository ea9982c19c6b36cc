#pragma once
// The pieces the progress screens share: a node's mastery card and percent wording.
#include "quillmere_api_client/model/node_mastery_dto.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

// "72%" rounded, or empty.
QString percentText(const std::optional<double>& percent);
// A node: its title, its mastery (or "Not enough answers yet"), correct of attempted, and its
// coverage with a bar; `onOpen` makes it a tappable card.
QWidget* nodeCard(const qm::api::NodeMasteryDto& node, qint64 minimum, std::function<void()> onOpen,
                  bool showKind = false);

} // namespace qm
