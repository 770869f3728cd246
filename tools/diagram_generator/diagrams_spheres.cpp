#include "diagram_catalog.h"
namespace diagram {
void DrawSphere(Canvas&) {}
void DrawSphericalSector(Canvas&) {}
void DrawSphericalCap(Canvas&) {}
void DrawSphericalZone(Canvas&) {}
}
