#pragma once
// Small pictures the demo serves, drawn with QPainter the first time each is asked for and kept
// as PNG bytes for the life of the process: board diagrams for the chat (a plant cell, a leaf, a
// bar chart, a triangle), each in the colours of its own.
//
//   const QByteArray png = qm::test::demoDiagramPng(qm::test::DemoDiagram::plantCell);
//   const QString alt = qm::test::demoDiagramAlt(qm::test::DemoDiagram::plantCell);
//
// Only shapes are drawn (no text), so no font and no GUI application is needed. Thread-safe.
#include <QByteArray>
#include <QString>

namespace qm::test {

enum class DemoDiagram { plantCell, leaf, barChart, triangle };
inline constexpr int demoDiagramCount = 4;
inline constexpr int demoDiagramWidth = 320;
inline constexpr int demoDiagramHeight = 220;

// The diagram as a PNG of demoDiagramWidth x demoDiagramHeight.
QByteArray demoDiagramPng(DemoDiagram diagram);
// What the diagram shows, for its alternative text.
QString demoDiagramAlt(DemoDiagram diagram);

} // namespace qm::test
