#include "netview/logical_layout.h"

#include "model/edge.h"
#include "model/vertex.h"
#include "plan/pertgra.h"

#include <cmath>

double Tlogicpert::GetMaxX(const Tpertgra& plan)
{
    double x = 0.0;
    for (const Tvertex* v : plan.orderedNodes) {
        const double at = v->GetPosition().x;
        if (at > x) x = std::trunc(at);
    }
    return x;
}

void Tlogicpert::Arrange(Tpertgra& /*plan*/, double /*xScale*/) const {}
