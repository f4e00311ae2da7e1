#pragma once
// Where an automatic run takes the date and the time of day from. The window
// uses the system clock; tests and benchmarks give fixed values, so a mixed
// entry order can be repeated to the seat.

#include <string>

class TRunClock {
public:
    virtual ~TRunClock() = default;
    // Today's date.
    virtual void Today(int& year, int& month, int& day) = 0;
    // The time of day as text, always "HH:mm:ss".
    virtual std::string TimeText() = 0;
};
