#pragma once

// The app's design system: its components and containers live in the nested namespaces.
namespace mirevan::DesignSystem {

// A control's corner radius from its height: 5 up to 16, 9 up to 24, 14 up to 34, 19 up to 44, 24
// above. The kit's one table.
double cornerRadius(double height);

}  // namespace mirevan::DesignSystem
