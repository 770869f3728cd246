#include "diagram_catalog.h"
namespace diagram {
void DrawTube(Canvas&) {}
void DrawTruncatedCylinder(Canvas&) {}
void DrawRightCone(Canvas&) {}
void DrawConeFrustum(Canvas&) {}
void DrawCrossedCylinders(Canvas&) {}
}
