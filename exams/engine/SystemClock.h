#pragma once
// The machine's local date and time.

#include "RunClock.h"

class TSystemClock : public TRunClock {
public:
    void Today(int& year, int& month, int& day) override;
    std::string TimeText() override;
};
