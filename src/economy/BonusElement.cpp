// Equality of bonus elements.
#include "economy/BonusElement.h"

namespace stratum {

bool BonusElement::Equals(const BonusElement& other) const { return value == other.value; }

}  // namespace stratum
