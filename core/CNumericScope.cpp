#include "CNumericScope.h"

TCNumericScope::TCNumericScope()
{
    // The thread's current settings with only the numbers taken from "C".
    const locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
    if (base == static_cast<locale_t>(nullptr)) return;
    own_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (own_ == static_cast<locale_t>(nullptr)) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(own_);
}

TCNumericScope::~TCNumericScope()
{
    if (own_ == static_cast<locale_t>(nullptr)) return;
    uselocale(previous_);
    freelocale(own_);
}
