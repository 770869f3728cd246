/*
 * Joins each solid's drawing function to the file name, size and colour depth recorded for that
 * solid, and runs a drawing on a fresh canvas of that size. The list is built on the first call
 * and shared afterwards, so the returned reference stays valid until the program ends.
 */
#include "diagram_catalog.h"

#include <stdexcept>
#include <utility>

#include "geometry/solid_catalog.h"

namespace diagram {

const std::vector<DiagramSheet>& AllDiagrams() {
  // In the program's file order, p1 to P17. The file name, size and colour depth of each come
  // from the solid's record in the program's catalogue.
  static const std::vector<DiagramSheet> sheets = [] {
    using namespace geometry;
    const std::pair<TSolidKind, void (*)(Canvas&)> drawings[] = {
        {skCuboid, DrawCuboid},
        {skTriangularPrism, DrawTriangularPrism},
        {skPyramid, DrawPyramid},
        {skPyramidFrustum, DrawPyramidFrustum},
        {skCylinderAndTube, DrawTube},
        {skTruncatedCylinder, DrawTruncatedCylinder},
        {skRightCone, DrawRightCone},
        {skConeFrustum, DrawConeFrustum},
        {skSphere, DrawSphere},
        {skSphericalSector, DrawSphericalSector},
        {skSphericalCap, DrawSphericalCap},
        {skTorus, DrawTorus},
        {skSphericalZone, DrawSphericalZone},
        {skBarrel, DrawBarrel},
        {skEllipsoid, DrawEllipsoid},
        {skCrossedCylinders, DrawCrossedCylinders},
        {skTrapezoidalBody, DrawTrapezoidalBody},
    };
    std::vector<DiagramSheet> all;
    // Keeps the table's order, which also decides the cell each diagram gets on the contact sheet.
    for (const auto& [kind, draw] : drawings) {
      const TSolidInfo& solid = SolidCatalog::InfoOf(kind);
      all.push_back({solid.DiagramFile, solid.DiagramFormat.Width, solid.DiagramFormat.Height,
                     solid.DiagramFormat.BitsPerPixel, draw});
    }
    return all;
  }();
  return sheets;
}

// Canvas::Plot throws for a pixel outside the picture without knowing which diagram is being
// drawn, so the file name is put in front here. The error continues as a runtime_error, whatever
// its type was before.
Canvas Render(const DiagramSheet& sheet) {
  Canvas canvas(sheet.width, sheet.height);
  try {
    sheet.draw(canvas);
  } catch (const std::exception& error) {
    throw std::runtime_error(sheet.file_name + ": " + error.what());
  }
  return canvas;
}

}  // namespace diagram
