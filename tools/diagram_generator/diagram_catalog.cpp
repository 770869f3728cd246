#include "diagram_catalog.h"

#include <stdexcept>

namespace diagram {

const std::vector<DiagramSheet>& AllDiagrams() {
  // Numbered in the program's file order; P17 carries a capital P, as the program expects.
  static const std::vector<DiagramSheet> sheets = {
      {"p1.bmp", 121, 130, 4, DrawCuboid},
      {"p2.bmp", 121, 120, 4, DrawTriangularPrism},
      {"p3.bmp", 129, 113, 4, DrawPyramid},
      {"p4.bmp", 130, 113, 1, DrawPyramidFrustum},
      {"p5.bmp", 130, 115, 4, DrawTube},
      {"p6.bmp", 130, 115, 4, DrawTruncatedCylinder},
      {"p7.bmp", 130, 115, 4, DrawRightCone},
      {"p8.bmp", 130, 115, 4, DrawConeFrustum},
      {"p9.bmp", 130, 115, 4, DrawSphere},
      {"p10.bmp", 130, 115, 4, DrawSphericalSector},
      {"p11.bmp", 130, 115, 4, DrawSphericalCap},
      {"p12.bmp", 115, 115, 4, DrawTorus},
      {"p13.bmp", 115, 115, 4, DrawSphericalZone},
      {"p14.bmp", 130, 115, 4, DrawBarrel},
      {"p15.bmp", 115, 115, 4, DrawEllipsoid},
      {"p16.bmp", 115, 115, 4, DrawCrossedCylinders},
      {"P17.bmp", 130, 115, 1, DrawTrapezoidalBody},
  };
  return sheets;
}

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
