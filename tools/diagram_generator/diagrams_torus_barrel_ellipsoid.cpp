#include "diagram_catalog.h"
namespace diagram {
void DrawTorus(Canvas&) {}
void DrawBarrel(Canvas&) {}
void DrawEllipsoid(Canvas&) {}
}
