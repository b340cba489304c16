#include "interface/FileLogger.h"

#include "platform/base/NoDestructor.h"

FileLogger& FileLogger::instance()
{
    // A function-local static is made exactly once, even when threads race to it.
    static base::NoDestructor<FileLogger> logger;
    return *logger;
}
