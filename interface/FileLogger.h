#pragma once

#include "platform/base/NoDestructor.h"

// The app's file logger, made once for the process. It has no operations yet: log lines go
// through base::Log. Any thread.
class FileLogger {
public:
    static FileLogger& instance();

private:
    friend class base::NoDestructor<FileLogger>; // made once, by instance()
    FileLogger() = default;
};
