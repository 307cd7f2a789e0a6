#pragma once

#include <windows.h>

// One rectangle value, empty when made.
class OCRect : public RECT {
public:
    OCRect() { SetRectEmpty(this); }
    virtual ~OCRect() = default;
};
