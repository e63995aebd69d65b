// What the level generator needs of the money currency: credit a destroyed
// block's pay.
#pragma once

#include "core/Number.h"

namespace stratum {

class IMoneyAccount {
public:
    virtual ~IMoneyAccount() = default;
    // Adds a positive amount at once, without the flying-icons animation.
    virtual void AddWithoutAnimation(const Number& value) = 0;
};

}  // namespace stratum
