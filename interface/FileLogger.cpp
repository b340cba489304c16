#include "interface/FileLogger.h"

FileLogger& FileLogger::instance()
{
    // A function-local static is made exactly once, even when threads race to it.
    static FileLogger logger;
    return logger;
}
