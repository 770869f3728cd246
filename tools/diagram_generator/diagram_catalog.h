// The seventeen solid diagrams the program shows: file name, size and colour depth as the
// program's catalogue gives them, and the function that draws each.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace diagram {

struct DiagramSheet {
  std::string file_name;
  int width;
  int height;
  int bits_per_pixel;  // 4 = sixteen colours, 1 = black and white
  void (*draw)(Canvas&);
};

const std::vector<DiagramSheet>& AllDiagrams();
Canvas Render(const DiagramSheet& sheet);

// One drawing function per solid, grouped by family in their own files.
void DrawCuboid(Canvas& canvas);
void DrawTriangularPrism(Canvas& canvas);
void DrawPyramid(Canvas& canvas);
void DrawPyramidFrustum(Canvas& canvas);
void DrawTrapezoidalBody(Canvas& canvas);
void DrawTube(Canvas& canvas);
void DrawTruncatedCylinder(Canvas& canvas);
void DrawRightCone(Canvas& canvas);
void DrawConeFrustum(Canvas& canvas);
void DrawCrossedCylinders(Canvas& canvas);
void DrawSphere(Canvas& canvas);
void DrawSphericalSector(Canvas& canvas);
void DrawSphericalCap(Canvas& canvas);
void DrawSphericalZone(Canvas& canvas);
void DrawTorus(Canvas& canvas);
void DrawBarrel(Canvas& canvas);
void DrawEllipsoid(Canvas& canvas);

}  // namespace diagram
