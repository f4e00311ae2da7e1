#pragma once
// The hourglass while a long operation runs; the cursor before it comes back
// when the guard goes out of scope, whichever way the operation ends.

class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
