#include "OCException.h"

OCErrorException::OCErrorException(const char* text) : OCException(GetLastError())
{
    message.Assign(text);
}
