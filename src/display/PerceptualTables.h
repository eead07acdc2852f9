#pragma once

#include <array>

// The published 256-entry tables of the perceptual colour maps: red, green,
// blue from 0 to 1, level 0 first.
namespace display {

using PerceptualTable = std::array<std::array<double, 3>, 256>;

extern const PerceptualTable kViridisTable;
extern const PerceptualTable kMagmaTable;
extern const PerceptualTable kInfernoTable;
extern const PerceptualTable kCividisTable;

} // namespace display
