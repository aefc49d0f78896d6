#pragma once

class Tpertgra;

// Places the plan's works for an output drawn at the given scale; run before
// every picture and every printed page with the draw mode's x scale.
void LayoutPlanForOutput(Tpertgra& plan, double scale);
