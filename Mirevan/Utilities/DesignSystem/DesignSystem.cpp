#include <Mirevan/Utilities/DesignSystem/DesignSystem.h>

#include <MirevanUIKit/StyleModifiers.h>

namespace mirevan::DesignSystem {

double cornerRadius(double height) {
    return CornerRadiusCalculator::cornerRadius(height);
}

}  // namespace mirevan::DesignSystem
